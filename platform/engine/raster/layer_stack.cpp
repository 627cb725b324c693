/*
 * Keeps a stack of opacity layers over a target bitmap. push() records only bounds and opacity,
 * and row() hands out drawing pointers into the innermost layer through layerRow(), which gives
 * the layer a buffer on first use. pop() blends the drawn rectangle down through row(), so into
 * the next layer or the target. Buffers pass from take() to a layer and back through recycle()
 * into spares_, which holds only zeroed buffers; pop() needs a matching push().
 */
#include "platform/engine/raster/layer_stack.h"

#include <algorithm>
#include <new>

#include "platform/engine/raster/blend.h"

namespace jw::raster {

LayerStack::LayerStack(Bitmap& target) : target_(target) {}

void LayerStack::push(const IRect& bounds, std::uint32_t opacity) {
  layers_.push_back({bounds, opacity, {}, {}});
}

void LayerStack::pop() {
  // The layer is moved out and popped first, so row() below addresses the layer beneath it
  // (growing that layer's drawn rectangle) or the target when none is left.
  Layer layer = std::move(layers_.back());
  layers_.pop_back();
  const IRect& d = layer.drawn;
  // With nothing drawn or opacity 0, nothing blends, but the buffer is still recycled.
  if (!d.isEmpty() && layer.opacity != 0) {
    const auto stride = static_cast<std::size_t>(layer.bounds.width());
    for (int y = d.top; y < d.bottom; ++y) {
      // Buffer rows are bounds.width() apart; e.g. bounds left 10, top 20, width 100 and drawn
      // left 15 give row y 22 an offset of 2*100 + 5 = 205.
      const std::uint32_t* source = layer.pixels.data.get() +
                                    static_cast<std::size_t>(y - layer.bounds.top) * stride +
                                    static_cast<std::size_t>(d.left - layer.bounds.left);
      blendPixels(row(y, d.left, d.width()), source, d.width(), layer.opacity);
    }
  }
  recycle(layer);
}

std::uint32_t* LayerStack::layerRow(int y, int x, int count) {
  Layer& layer = layers_.back();
  const IRect& b = layer.bounds;
  if (!layer.pixels.data) {
    layer.pixels = take(static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()));
    // The drawn rectangle starts as this one-row span and grows to cover each later request, so
    // pop() and recycle() touch only these pixels.
    layer.drawn = {x, y, x + count, y + 1};
  } else {
    IRect& d = layer.drawn;
    d = {std::min(d.left, x), std::min(d.top, y), std::max(d.right, x + count),
         std::max(d.bottom, y + 1)};
  }
  return layer.pixels.data.get() +
         static_cast<std::size_t>(y - b.top) * static_cast<std::size_t>(b.width()) +
         static_cast<std::size_t>(x - b.left);
}

LayerStack::Pixels LayerStack::take(std::size_t count) {
  // The smallest spare that is large enough, so large ones stay for large layers.
  auto best = spares_.end();
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->size >= count && (best == spares_.end() || it->size < best->size)) {
      best = it;
    }
  }
  if (best == spares_.end()) {
    auto* data = static_cast<std::uint32_t*>(std::calloc(std::max<std::size_t>(count, 1), 4));
    if (data == nullptr) {
      throw std::bad_alloc();
    }
    return {std::unique_ptr<std::uint32_t, Free>(data), count};
  }
  Pixels pixels = std::move(*best);
  spares_.erase(best);
  return pixels;
}

void LayerStack::recycle(Layer& layer) {
  if (!layer.pixels.data) {
    return;
  }
  const IRect& d = layer.drawn;
  const auto stride = static_cast<std::size_t>(layer.bounds.width());
  for (int y = d.top; y < d.bottom; ++y) {
    auto* begin = layer.pixels.data.get() +
                  static_cast<std::size_t>(y - layer.bounds.top) * stride +
                  static_cast<std::size_t>(d.left - layer.bounds.left);
    // Zeroing just the drawn rectangle leaves the whole buffer transparent, since the rest was
    // never written.
    std::fill(begin, begin + d.width(), 0u);
  }
  spares_.push_back(std::move(layer.pixels));
}

}  // namespace jw::raster
