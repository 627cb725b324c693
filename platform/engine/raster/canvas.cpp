/*
 * Implements Canvas on a private State that holds the current transform and clip, a stack of saved
 * states, the stack of opacity layers and buffers reused between calls. Public calls map logical
 * geometry through the transform and pass device-space work to State. Rectangles get exact
 * per-pixel coverage in fillDeviceRect, other shapes become edges that the scan converter turns
 * into coverage spans, and shadows come from the shadow mask cache. Every span ends in blit or
 * blitSolid, which blend into the innermost layer's row through the clip's coverage. save and
 * saveLayer push transform and clip, and restore brings them back and pops a layer when the
 * matching save opened one.
 */
#include "platform/engine/raster/canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/raster/blend.h"
#include "platform/engine/raster/clip.h"
#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/layer_stack.h"
#include "platform/engine/raster/scan_converter.h"
#include "platform/engine/raster/shadow_mask.h"
#include "platform/engine/raster/stroker.h"

namespace jw::raster {
namespace {

// Device coordinates are clamped to this before they become integers.
constexpr float kCoordinateLimit = 1 << 24;
// A shadow whose small mask would exceed this many pixels is not drawn (radii of thousands
// of pixels: nothing a screen shows).
constexpr long long kMaxShadowMaskPixels = 1LL << 24;

// Clamps to ±2^24 before converting, so the result always fits an int. NaN fails the first
// comparison and becomes -2^24.
int floorToInt(float v) {
  if (!(v > -kCoordinateLimit)) {
    return -static_cast<int>(kCoordinateLimit);
  }
  if (!(v < kCoordinateLimit)) {
    return static_cast<int>(kCoordinateLimit);
  }
  return static_cast<int>(std::floor(v));
}

// Takes the ceiling as the negated floor of the negation, so the same clamping applies. NaN gives
// +2^24.
int ceilToInt(float v) {
  return -floorToInt(-v);
}

// Gives the smallest pixel rectangle that contains r: {0.2, 0.5, 3.1, 4} becomes {0, 0, 4, 4}.
IRect roundOut(const Rect& r) {
  return {floorToInt(r.left), floorToInt(r.top), ceilToInt(r.right), ceilToInt(r.bottom)};
}

Rect toRect(const IRect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
          static_cast<float>(r.bottom)};
}

bool isFinite(const Rect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom);
}

// Within 1/256 of a pixel edge: as sharp as the rasteriser can tell.
bool onPixelEdge(float v) {
  return std::abs(v - std::round(v)) < 1.f / 256;
}

// Rounds to the nearest step, so 0.5 gives 128. Fractions outside [0, 1] clamp to 0 or 255.
std::uint8_t toCoverage(float fraction) {
  return static_cast<std::uint8_t>(std::clamp(fraction, 0.f, 1.f) * 255 + 0.5f);
}

// Bilinear weights in 1/256.
struct Tap {
  // Both neighbours are clamped into [0, size), so samples past the image edge repeat the edge
  // pixel.
  int index0;
  int index1;
  // The weight of index1 in 1/256, from 0 to 256; index0 gets 256 minus it.
  std::uint32_t weight1;
};

// Positions are in source pixels, with pixel centres at whole numbers. For example, 2.25 gives
// pixels 2 and 3 with weight 64 on pixel 3, while -0.25 clamps both indices to pixel 0.
Tap tapAt(float position, int size) {
  const float base = std::floor(position);
  const int i = floorToInt(base);
  const auto weight = static_cast<std::uint32_t>(std::lround((position - base) * 256));
  auto clampIndex = [size](int v) { return std::clamp(v, 0, size - 1); };
  return {clampIndex(i), clampIndex(i + 1), std::min<std::uint32_t>(weight, 256)};
}

// Computes a * (256 - w) + b * w, rounded, for red and blue and then for alpha and green, two
// channels per word. A lane peaks at 255 * 256 + 128, which is below 65536, so no lane carries
// into the next. With w = 256 the result is b.
std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t iw = 256 - w;
  const std::uint32_t rb =
      (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag =
      ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8) &
      0x00FF00FFu;
  return rb | (ag << 8);
}

// This is what save and saveLayer push; closesLayer tells restore to pop a layer as well.
struct SavedState {
  Transform transform;
  Clip clip;
  bool closesLayer;
};

}  // namespace

class Canvas::State {
 public:
  // shadows_ binds to the caller's cache when one is given, otherwise to ownShadows_. The clip
  // starts as the whole target, with no mask.
  State(Bitmap& target, ShadowMaskCache* shadows)
      : layers_(target), shadows_(shadows != nullptr ? *shadows : ownShadows_) {
    clip.bounds = target.bounds();
  }

  Transform transform;
  Clip clip;
  std::vector<SavedState> saved;

  // The saved entry is pushed first, so the matching restore pops this layer and brings back the
  // clip from before it.
  void saveLayer(const IRect& area, float opacity) {
    saved.push_back({transform, clip, true});
    IRect bounds = area.intersected(clip.bounds);
    // Any empty intersection is stored as the zero rectangle.
    if (bounds.isEmpty()) {
      bounds = {};
    }
    // A non-finite opacity makes the layer opaque. An opacity of 0.5 becomes alpha 128, since
    // lround rounds 127.5 up.
    const float alpha = std::isfinite(opacity) ? std::clamp(opacity, 0.f, 1.f) : 1.f;
    layers_.push(bounds, static_cast<std::uint32_t>(std::lround(alpha * 255)));
    // Narrowing the clip to the layer keeps every later span inside the layer's pixels.
    clip.bounds = bounds;
  }

  // Does nothing when no state is saved. The layer is popped before the transform and clip are put
  // back.
  void restore() {
    if (saved.empty()) {
      return;
    }
    SavedState state = std::move(saved.back());
    saved.pop_back();
    if (state.closesLayer) {
      layers_.pop();
    }
    transform = state.transform;
    clip = std::move(state.clip);
  }

  // Blends `color` through coverage; [x, x + count) of row y lies within the clip bounds.
  void blit(int y, int x, int count, const std::uint8_t* coverage, std::uint32_t color) {
    // maskRow is null where the clip has no mask or the span lies wholly inside it, so
    // blendCoverage skips the clip multiply there.
    blendCoverage(layers_.row(y, x, count), coverage, clip.maskRow(x, y, count), count, color);
  }

  void blitSolid(int y, int x, int count, std::uint32_t color) {
    blendSolid(layers_.row(y, x, count), clip.maskRow(x, y, count), count, color);
  }

  // Computes exact area coverage for an axis-aligned device rectangle without using the scan
  // converter. In each row, the left and right columns get their covered width times the row's
  // covered height, and the columns between them share one solid span at the row height. For left
  // 10.25 and right 13.5, x0 is 10 and x1 is 14: column 10 gets 0.75, column 13 gets 0.5, and
  // columns 11 and 12 are whole.
  void fillDeviceRect(const Rect& rect, std::uint32_t color) {
    const Rect c = toRect(clip.bounds);
    const Rect r{std::max(rect.left, c.left), std::max(rect.top, c.top),
                 std::min(rect.right, c.right), std::min(rect.bottom, c.bottom)};
    // A transparent colour changes nothing under source-over, so the call returns early.
    if (r.isEmpty() || color == 0) {
      return;
    }
    const int x0 = floorToInt(r.left);
    const int x1 = ceilToInt(r.right);
    const int y0 = floorToInt(r.top);
    const int y1 = ceilToInt(r.bottom);
    // When the rectangle lies within one column, its whole width is that column's coverage and no
    // right edge is drawn.
    const bool oneColumn = x1 - x0 == 1;
    const float leftCover = oneColumn ? r.width() : static_cast<float>(x0 + 1) - r.left;
    const float rightCover = r.right - static_cast<float>(x1 - 1);
    for (int y = y0; y < y1; ++y) {
      // The rectangle's height within row y: 1 for interior rows, less on the first and last rows.
      const float rowCover =
          std::min(r.bottom, static_cast<float>(y + 1)) - std::max(r.top, static_cast<float>(y));
      const std::uint8_t left = toCoverage(leftCover * rowCover);
      blit(y, x0, 1, &left, color);
      if (oneColumn) {
        continue;
      }
      const std::uint8_t middle = toCoverage(rowCover);
      // A middle span exists only from three columns on; fully covered rows blend the colour
      // unscaled.
      if (x1 - x0 > 2 && middle != 0) {
        blitSolid(y, x0 + 1, x1 - x0 - 2, middle == 255 ? color : scalePixel(color, middle));
      }
      const std::uint8_t right = toCoverage(rightCover * rowCover);
      blit(y, x1 - 1, 1, &right, color);
    }
  }

  // The edge list is cleared and refilled on each call, so one allocation is reused. The converter
  // emits spans only within the clip bounds, and BlitSink blends them.
  void fillPath(const Path& path, const Transform& t, FillRule rule, std::uint32_t color) {
    if (color == 0 || clip.bounds.isEmpty()) {
      return;
    }
    edges_.clear();
    edges_.addPath(path, t);
    BlitSink sink(*this, color);
    converter_.render(edges_.edges(), rule, clip.bounds, sink);
  }

  // `inside`: device pixels the path surely covers whole (empty when not known).
  void clipToPath(const Path& path, const IRect& inside) {
    // Rasterises the path under the current transform into a new mask the size of its bounds
    // within the old clip. Each value is already multiplied by the old clip's coverage, so the new
    // clip no longer needs the old mask.
    edges_.clear();
    edges_.addPath(path, transform);
    const IRect bounds = clip.bounds.intersected(roundOut(edges_.bounds()));
    // A path with no edges, or one wholly outside the clip, leaves an empty clip, and nothing
    // draws until a restore.
    if (edges_.edges().empty() || bounds.isEmpty()) {
      clip = Clip{};
      return;
    }
    auto mask = std::make_shared<AlphaMask>(bounds.width(), bounds.height());
    MaskSink sink(*mask, bounds, clip);
    converter_.render(edges_.edges(), FillRule::nonZero, bounds, sink);
    // A pixel is whole in the new clip only if it was whole in the old one: inside the old inside
    // rectangle when the old clip had a mask, otherwise anywhere in its bounds.
    const IRect whole = inside.intersected(clip.mask ? clip.inside : clip.bounds);
    clip =
        Clip{bounds, std::move(mask), bounds.left, bounds.top, whole.isEmpty() ? IRect{} : whole};
  }

  void drawShadow(const Rect& shape, const CornerRadii& radii, float sigma, std::uint32_t color) {
    // Pixels more than 3 sigma + 2 from the shape get no shadow, and area is that reach cut to the
    // clip.
    const auto spread = static_cast<float>(3 * sigma + 2);
    const IRect area = clip.bounds.intersected(roundOut(shape.inflated(spread)));
    if (area.isEmpty() || color == 0) {
      return;
    }
    // Estimates the mask size on each axis as the corner regions plus four spreads, or the whole
    // blurred shape when that is smaller. Sigma 10 gives a spread of 32, so radii of 8 give 8 + 8
    // + 128 = 144 per axis.
    const float cornerX = std::max(radii.topLeft, radii.bottomLeft) +
                          std::max(radii.topRight, radii.bottomRight) + 4 * spread;
    const float cornerY = std::max(radii.topLeft, radii.topRight) +
                          std::max(radii.bottomLeft, radii.bottomRight) + 4 * spread;
    if (static_cast<double>(std::min(cornerX, shape.width() + 2 * spread)) *
            std::min(cornerY, shape.height() + 2 * spread) >
        static_cast<double>(kMaxShadowMaskPixels)) {
      return;
    }
    // Parts of the shape that far outside what is drawn cannot change it: the blur does not
    // reach, and corners made by the cut are as rounded as the real ones yet out of sight.
    const float margin =
        spread +
        2 * std::max({radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft}) + 2;
    const Rect reach = toRect(area).inflated(margin);
    const Rect cut{std::max(shape.left, reach.left), std::max(shape.top, reach.top),
                   std::min(shape.right, reach.right), std::min(shape.bottom, reach.bottom)};
    // The cache returns a mask in its own coordinates, and adding shiftX and shiftY turns them
    // into device pixels. visible is therefore the mask's bounds moved into device space, cut to
    // area.
    int shiftX = 0;
    int shiftY = 0;
    const auto mask = shadows_.get(cut, radii, sigma, shiftX, shiftY);
    const IRect& b = mask->bounds();
    const IRect visible =
        area.intersected({b.left + shiftX, b.top + shiftY, b.right + shiftX, b.bottom + shiftY});
    BlitSink sink(*this, color);
    // Each row is requested in mask coordinates and emitted through BlitSink in the shadow colour.
    for (int y = visible.top; y < visible.bottom; ++y) {
      mask->emitRow(y - shiftY, visible.left - shiftX, visible.width(), shiftX, shiftY, sink);
    }
  }

  void drawImage(const Bitmap& image, const Rect& destination) {
    const Rect d = transform.mapRect(destination);
    if (image.isEmpty() || !isFinite(d) || d.isEmpty()) {
      return;
    }
    const IRect area = clip.bounds.intersected(roundOut(d));
    if (area.isEmpty()) {
      return;
    }
    // Counts image pixels per device pixel. A device pixel centre c samples the image at (c -
    // d.left) * stepX - 0.5, so pixel centres line up. For an image 2 wide drawn 4 wide from 0,
    // column 1 samples 0.25, which is pixels 0 and 1 at weight 64.
    const float stepX = static_cast<float>(image.width()) / d.width();
    const float stepY = static_cast<float>(image.height()) / d.height();
    const auto width = static_cast<std::size_t>(area.width());
    // Column taps and edge coverage depend only on x, so they are computed once for all rows. The
    // member buffers keep their capacity between calls.
    columnTaps_.resize(width);
    columnCover_.resize(width);
    pixelsRow_.resize(width);
    for (int x = area.left; x < area.right; ++x) {
      const auto i = static_cast<std::size_t>(x - area.left);
      const float centre = static_cast<float>(x) + 0.5f;
      columnTaps_[i] = tapAt((centre - d.left) * stepX - 0.5f, image.width());
      // The fraction of the column inside d; it is below 1 only at the destination's left and
      // right edges.
      columnCover_[i] =
          std::min(d.right, static_cast<float>(x + 1)) - std::max(d.left, static_cast<float>(x));
    }
    for (int y = area.top; y < area.bottom; ++y) {
      const Tap row = tapAt((static_cast<float>(y) + 0.5f - d.top) * stepY - 0.5f, image.height());
      const float rowCover =
          std::min(d.bottom, static_cast<float>(y + 1)) - std::max(d.top, static_cast<float>(y));
      const std::uint32_t* upper = image.row(row.index0);
      const std::uint32_t* lower = image.row(row.index1);
      const std::uint8_t* clipRow = clip.maskRow(area.left, y, area.width());
      for (std::size_t i = 0; i < width; ++i) {
        const Tap& t = columnTaps_[i];
        const std::uint32_t top = lerpPixel(upper[t.index0], upper[t.index1], t.weight1);
        const std::uint32_t bottom = lerpPixel(lower[t.index0], lower[t.index1], t.weight1);
        std::uint32_t cover = toCoverage(columnCover_[i] * rowCover);
        if (clipRow != nullptr) {
          cover = mulDiv255(cover, clipRow[i]);
        }
        // Filters vertically between the two horizontal results, then scales by edge and clip
        // coverage. The row is then blended at full opacity, since coverage is already in the
        // pixels.
        pixelsRow_[i] = scalePixel(lerpPixel(top, bottom, row.weight1), cover);
      }
      blendPixels(layers_.row(y, area.left, area.width()), pixelsRow_.data(), area.width(), 255);
    }
  }

  void fillMask(const MaskView& mask, Point topLeft, std::uint32_t color) {
    const Point p = transform.map(topLeft);
    if (mask.pixels == nullptr || mask.width <= 0 || mask.height <= 0 || color == 0 ||
        !std::isfinite(p.x) || !std::isfinite(p.y)) {
      return;
    }
    // Rounds to the nearest device pixel, so the mask is neither resampled nor shifted by a
    // fraction of a pixel.
    const int left = floorToInt(p.x + 0.5f);
    const int top = floorToInt(p.y + 0.5f);
    const IRect area = clip.bounds.intersected({left, top, left + mask.width, top + mask.height});
    // Each row starts at the mask column under area.left. The offset is computed in ptrdiff_t so
    // that row times stride does not overflow int.
    for (int y = area.top; y < area.bottom; ++y) {
      blit(y, area.left, area.width(),
           mask.pixels + static_cast<std::ptrdiff_t>(y - top) * mask.stride + (area.left - left),
           color);
    }
  }

 private:
  // Turns scan converter spans into blends of one colour. A uniform span scales the colour once
  // rather than per pixel.
  class BlitSink : public CoverageSink {
   public:
    BlitSink(State& state, std::uint32_t color) : state_(state), color_(color) {}
    void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
      state_.blit(y, x, count, coverage, color_);
    }
    void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
      state_.blitSolid(y, x, count, coverage == 255 ? color_ : scalePixel(color_, coverage));
    }

   private:
    State& state_;
    std::uint32_t color_;
  };

  // Writes a new clip's coverage, times the coverage of the clip it narrows.
  class MaskSink : public CoverageSink {
   public:
    // Rows and columns are taken relative to the new mask's bounds. Where the outer clip has no
    // mask, or the span lies inside it, coverage is copied unchanged.
    MaskSink(AlphaMask& mask, const IRect& bounds, const Clip& outer)
        : mask_(mask), bounds_(bounds), outer_(outer) {}
    void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
      std::uint8_t* out = mask_.row(y - bounds_.top) + (x - bounds_.left);
      const std::uint8_t* outer = outer_.maskRow(x, y, count);
      for (int i = 0; i < count; ++i) {
        out[i] = outer ? static_cast<std::uint8_t>(mulDiv255(coverage[i], outer[i])) : coverage[i];
      }
    }
    void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
      std::uint8_t* out = mask_.row(y - bounds_.top) + (x - bounds_.left);
      const std::uint8_t* outer = outer_.maskRow(x, y, count);
      for (int i = 0; i < count; ++i) {
        out[i] = outer ? static_cast<std::uint8_t>(mulDiv255(coverage, outer[i])) : coverage;
      }
    }

   private:
    AlphaMask& mask_;
    IRect bounds_;
    const Clip& outer_;
  };

  // Every blend lands here; row(y, x, count) gives the pixels that drawing writes to.
  LayerStack layers_;
  EdgeList edges_;
  ScanConverter converter_;
  ShadowMaskCache ownShadows_;
  // Refers to either the caller's cache or ownShadows_.
  ShadowMaskCache& shadows_;
  std::vector<Tap> columnTaps_;
  std::vector<float> columnCover_;
  std::vector<std::uint32_t> pixelsRow_;
};

Canvas::Canvas(Bitmap& target, ShadowMaskCache* shadows)
    : state_(std::make_unique<State>(target, shadows)) {}

// Each restore pops the innermost layer first, so nested layers close in order.
Canvas::~Canvas() {
  // Open layers still belong on the target.
  while (!state_->saved.empty()) {
    state_->restore();
  }
}

void Canvas::save() {
  // A plain save: the matching restore brings back transform and clip and pops no layer.
  state_->saved.push_back({state_->transform, state_->clip, false});
}

void Canvas::saveLayer(float opacity) {
  // The layer spans the current clip bounds.
  state_->saveLayer(state_->clip.bounds, opacity);
}

void Canvas::saveLayer(const Rect& bounds, float opacity) {
  const Rect d = state_->transform.mapRect(bounds);
  // A non-finite mapped rectangle gives an empty layer, so nothing drawn until the matching
  // restore shows.
  state_->saveLayer(isFinite(d) ? roundOut(d) : IRect{}, opacity);
}

void Canvas::restore() {
  state_->restore();
}

int Canvas::saveCount() const {
  return static_cast<int>(state_->saved.size());
}

void Canvas::translate(float dx, float dy) {
  state_->transform.translate(dx, dy);
}

void Canvas::scale(float sx, float sy) {
  state_->transform.scale(sx, sy);
}

const Transform& Canvas::transform() const {
  return state_->transform;
}

void Canvas::clipRect(const Rect& rect) {
  const Rect d = state_->transform.mapRect(rect);
  // A non-finite or empty rectangle empties the clip.
  if (!isFinite(d) || d.isEmpty()) {
    state_->clip = Clip{};
    return;
  }
  // When every edge is within 1/256 of a pixel boundary, no mask is needed: the bounds narrow to
  // the rounded rectangle, and any existing mask stays in force. Otherwise the inside rectangle
  // leaves out the edge pixels, so left 10.3 and right 20.7 keep columns 11 to 19 whole.
  if (onPixelEdge(d.left) && onPixelEdge(d.top) && onPixelEdge(d.right) && onPixelEdge(d.bottom)) {
    const IRect pixels{floorToInt(d.left + 0.5f), floorToInt(d.top + 0.5f),
                       floorToInt(d.right + 0.5f), floorToInt(d.bottom + 0.5f)};
    state_->clip.bounds = state_->clip.bounds.intersected(pixels);
    if (state_->clip.bounds.isEmpty()) {
      state_->clip = Clip{};
    }
    return;
  }
  // Only the pixels an edge passes through are partly covered.
  state_->clipToPath(Path().addRect(rect), {floorToInt(d.left) + 1, floorToInt(d.top) + 1,
                                            ceilToInt(d.right) - 1, ceilToInt(d.bottom) - 1});
}

void Canvas::clipRoundedRect(const RoundedRect& shape) {
  const CornerRadii r = shape.normalizedRadii();
  // Zero radii go through clipRect, which can avoid making a mask.
  if (r == CornerRadii{}) {
    clipRect(shape.rect);
    return;
  }
  // The band between the corners is covered whole but for the pixels the sides pass through.
  const Rect d = state_->transform.mapRect(shape.rect);
  // The device height of the largest corner. Rows between top + corner and bottom - corner are
  // whole except for their first and last columns.
  const float corner = std::max({r.topLeft, r.topRight, r.bottomRight, r.bottomLeft}) *
                       std::abs(state_->transform.scaleY);
  state_->clipToPath(Path().addRoundedRect(shape),
                     isFinite(d) ? IRect{floorToInt(d.left) + 1, floorToInt(d.top + corner) + 1,
                                         ceilToInt(d.right) - 1, ceilToInt(d.bottom - corner) - 1}
                                 : IRect{});
}

IRect Canvas::deviceClipBounds() const {
  return state_->clip.bounds;
}

// Tests only against the clip bounds, not the mask, so it can return false for shapes the mask
// hides.
bool Canvas::quickReject(const Rect& logicalBounds) const {
  const Rect d = state_->transform.mapRect(logicalBounds);
  return state_->clip.bounds.isEmpty() || !d.intersects(toRect(state_->clip.bounds));
}

// The clip bounds are already device coordinates, so the transform is not applied.
void Canvas::fillAll(Color color) {
  state_->fillDeviceRect(toRect(state_->clip.bounds), premultiply(color));
}

void Canvas::fillRect(const Rect& rect, Color color) {
  const Rect d = state_->transform.mapRect(rect);
  // A non-finite mapped rectangle is skipped; a finite one takes the exact-coverage rectangle
  // path.
  if (isFinite(d)) {
    state_->fillDeviceRect(d, premultiply(color));
  }
}

void Canvas::fillRoundedRect(const RoundedRect& shape, Color color) {
  // Zero radii take the exact rectangle path.
  if (shape.normalizedRadii() == CornerRadii{}) {
    fillRect(shape.rect, color);
    return;
  }
  fillPath(Path().addRoundedRect(shape), color);
}

void Canvas::fillCircle(Point centre, float radius, Color color) {
  // A circle is the ellipse inscribed in its bounding square.
  fillEllipse({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, color);
}

void Canvas::fillEllipse(const Rect& bounds, Color color) {
  if (!bounds.isEmpty()) {
    fillPath(Path().addEllipse(bounds), color);
  }
}

void Canvas::fillPath(const Path& path, Color color, FillRule rule) {
  state_->fillPath(path, state_->transform, rule, premultiply(color));
}

// Builds the stroke as two rectangles under even-odd: the outer one grown by width / 2 and the
// inner one shrunk by the same amount. When the inner one is empty, the grown rectangle is filled
// solid.
void Canvas::strokeRect(const Rect& rect, float width, Color color) {
  if (!(width > 0) || rect.isEmpty()) {
    return;
  }
  Path outline;
  outline.addRect(rect.inflated(width / 2));
  const Rect inner = rect.inflated(-width / 2);
  if (!inner.isEmpty()) {
    outline.addRect(inner);
  }
  fillPath(outline, color, FillRule::evenOdd);
}

void Canvas::strokeRoundedRect(const RoundedRect& shape, float width, Color color) {
  if (!(width > 0) || shape.rect.isEmpty()) {
    return;
  }
  const CornerRadii r = shape.normalizedRadii();
  const float h = width / 2;
  // Corner radii follow the stroke, never going below 0: radius 4 with width 2 gives 5 outside and
  // 3 inside. Zero radii stay sharp on both edges.
  auto grow = [h](float radius, float by) { return radius > 0 ? std::max(0.f, radius + by) : 0.f; };
  Path outline;
  outline.addRoundedRect(
      {shape.rect.inflated(h),
       {grow(r.topLeft, h), grow(r.topRight, h), grow(r.bottomRight, h), grow(r.bottomLeft, h)}});
  const Rect inner = shape.rect.inflated(-h);
  if (!inner.isEmpty()) {
    outline.addRoundedRect({inner,
                            {grow(r.topLeft, -h), grow(r.topRight, -h), grow(r.bottomRight, -h),
                             grow(r.bottomLeft, -h)}});
  }
  fillPath(outline, color, FillRule::evenOdd);
}

void Canvas::strokeCircle(Point centre, float radius, float width, Color color) {
  if (!(width > 0) || !(radius > 0)) {
    return;
  }
  Path outline;
  outline.addCircle(centre, radius + width / 2);
  // The hole exists only while radius exceeds width / 2; otherwise the stroke is a full disk.
  if (radius > width / 2) {
    outline.addCircle(centre, radius - width / 2);
  }
  fillPath(outline, color, FillRule::evenOdd);
}

void Canvas::strokePath(const Path& path, const StrokeStyle& style, Color color) {
  const Transform& t = state_->transform;
  // Uses the larger axis scale, so 0.05 / scale passed to strokeOutline is 0.05 device pixels in
  // logical units. A zero or non-finite scale draws nothing.
  const float scale = std::max(std::abs(t.scaleX), std::abs(t.scaleY));
  if (!(scale > 0) || !std::isfinite(scale)) {
    return;
  }
  fillPath(strokeOutline(path, style, 0.05f / scale), color, FillRule::nonZero);
}

void Canvas::drawShadow(const RoundedRect& shape, Color color, float blurSigma, Point offset) {
  const Transform& t = state_->transform;
  const Rect d = t.mapRect(shape.rect.translated(offset.x, offset.y));
  // Sigma and radii scale by the mean of the two axis scales. A negative or non-finite sigma
  // becomes 0.
  const float scale = (std::abs(t.scaleX) + std::abs(t.scaleY)) / 2;
  const float sigma = std::isfinite(blurSigma) ? std::max(0.f, blurSigma) * scale : 0.f;
  if (!isFinite(d) || d.isEmpty() || sigma > kCoordinateLimit) {
    return;
  }
  const CornerRadii r = shape.normalizedRadii();
  // The scaled radii are normalised again against the device rectangle.
  const RoundedRect device{
      d, {r.topLeft * scale, r.topRight * scale, r.bottomRight * scale, r.bottomLeft * scale}};
  state_->drawShadow(d, device.normalizedRadii(), sigma, premultiply(color));
}

void Canvas::drawImage(const Bitmap& image, const Rect& destination) {
  state_->drawImage(image, destination);
}

void Canvas::fillMask(const MaskView& mask, Point topLeft, Color color) {
  state_->fillMask(mask, topLeft, premultiply(color));
}

}  // namespace jw::raster
