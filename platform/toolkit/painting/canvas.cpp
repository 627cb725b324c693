/*
 * Records drawing commands into a layer's display list while mirroring the transform and clip in
 * doubles, so each draw can widen the layer's own bounds by what it may actually show. Saves push
 * the mirrored frame alongside the list's own save, and restores pop both, keeping the two stacks
 * in step. Child layers are not recorded as commands. They are recorded as splice points at the
 * current byte offset, with the placement and clip in force, for the frame composer.
 */
#include "platform/toolkit/painting/canvas.h"

#include <cmath>

#include "platform/engine/raster/path.h"

namespace jw::ui {
namespace {

// This is the clip before any `clipRect`: it is unbounded, so nothing is cut until a clip is set.
constexpr Rect kEverywhere{-kInfinity, -kInfinity, kInfinity, kInfinity};

raster::Rect toRaster(const Rect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
          static_cast<float>(r.bottom)};
}

raster::Point toRaster(Offset p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

raster::Color toRaster(Color c) {
  return raster::Color{c.argb};
}

// Converts a rect and its per-corner radii to the rasteriser's rounded rectangle, narrowing each
// value to float.
raster::RoundedRect rounded(const Rect& r, const BorderRadius& radius) {
  return {toRaster(r),
          {static_cast<float>(radius.topLeft), static_cast<float>(radius.topRight),
           static_cast<float>(radius.bottomRight), static_cast<float>(radius.bottomLeft)}};
}

// A blur radius as the Gaussian's sigma.
double sigmaOf(double blurRadius) {
  // With `blurRadius` 10, sigma is 10 × 0.57735 + 0.5 ≈ 6.27. A zero or negative blur gives sigma
  // 0.
  return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

}  // namespace

// Clears the layer's commands, children and bounds and marks it fresh, so the composer counts its
// area as damage on the next frame.
Canvas::Canvas(Layer& layer) : layer_(layer), list_(layer.commands_) {
  layer_.commands_.clear();
  layer_.children_.clear();
  layer_.ownBounds_ = {};
  layer_.fresh_ = true;
  current_ = {Placement{}, kEverywhere};
}

// Unbalanced saves are restored here, so the list's saves and restores match.
Canvas::~Canvas() {
  while (!stack_.empty()) {
    restore();
  }
}

void Canvas::save() {
  stack_.push_back(current_);
  list_.save();
}

// Pushes the frame as `save()` does but opens an opacity group in the list; `restore()` closes
// either kind. Opacity outside 0 to 1 is clamped.
void Canvas::saveWithOpacity(double opacity) {
  stack_.push_back(current_);
  list_.saveLayer(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

void Canvas::restore() {
  // An extra restore is ignored, so neither stack is popped past its base state.
  if (stack_.empty()) {
    return;
  }
  current_ = stack_.back();
  stack_.pop_back();
  list_.restore();
}

void Canvas::translate(Offset by) {
  // A zero translation records nothing.
  if (by == Offset{}) {
    return;
  }
  // The mirrored placement composes the translation inside the current one, in the same order as
  // the list applies it.
  current_.placement = current_.placement.then({1, 1, by.x, by.y});
  list_.translate(static_cast<float>(by.x), static_cast<float>(by.y));
}

void Canvas::scale(double sx, double sy) {
  current_.placement = current_.placement.then({sx, sy, 0, 0});
  list_.scale(static_cast<float>(sx), static_cast<float>(sy));
}

void Canvas::clipRect(const Rect& rect) {
  // The tracked clip is kept in layer space, mapped through the placement, and only ever narrows.
  // `restore()` brings back the wider one.
  current_.clip = current_.clip.intersected(current_.placement.map(rect));
  list_.clipRect(toRaster(rect));
}

void Canvas::clipRoundedRect(const Rect& rect, const BorderRadius& radius) {
  // Without rounding it is a plain clip, which the rasteriser applies more cheaply.
  if (radius.isZero()) {
    clipRect(rect);
    return;
  }
  // Only the rounded rect's bounding box narrows the tracked clip, so the tracked reach may be
  // slightly larger than what shows.
  current_.clip = current_.clip.intersected(current_.placement.map(rect));
  list_.clipRoundedRect(rounded(rect, radius));
}

// Maps a local rect into the layer's space, cuts it to the clip and widens `ownBounds_`. Drawing
// that is fully clipped away adds nothing.
void Canvas::reach(const Rect& local) {
  const Rect shown = current_.placement.map(local).intersected(current_.clip);
  if (!shown.isEmpty()) {
    layer_.ownBounds_ = layer_.ownBounds_.united(shown);
  }
}

bool Canvas::isVisible(const Rect& rect) const {
  return !current_.placement.map(rect).intersected(current_.clip).isEmpty();
}

void Canvas::fillRect(const Rect& rect, Color color) {
  reach(rect);
  list_.fillRect(toRaster(rect), toRaster(color));
}

void Canvas::strokeRect(const Rect& rect, double width, Color color) {
  // A stroke is centred on the outline, so half its width lies outside `rect`.
  reach(rect.inflated(width / 2));
  list_.strokeRect(toRaster(rect), static_cast<float>(width), toRaster(color));
}

void Canvas::fillRoundedRect(const Rect& rect, const BorderRadius& radius, Color color) {
  reach(rect);
  list_.fillRoundedRect(rounded(rect, radius), toRaster(color));
}

void Canvas::strokeRoundedRect(const Rect& rect, const BorderRadius& radius, double width,
                               Color color) {
  reach(rect.inflated(width / 2));
  list_.strokeRoundedRect(rounded(rect, radius), static_cast<float>(width), toRaster(color));
}

void Canvas::fillCircle(Offset centre, double radius, Color color) {
  reach(Rect{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
  list_.fillCircle(toRaster(centre), static_cast<float>(radius), toRaster(color));
}

void Canvas::strokeCircle(Offset centre, double radius, double width, Color color) {
  const double r = radius + width / 2;
  reach(Rect{centre.x - r, centre.y - r, centre.x + r, centre.y + r});
  list_.strokeCircle(toRaster(centre), static_cast<float>(radius), static_cast<float>(width),
                     toRaster(color));
}

void Canvas::drawLine(Offset from, Offset to, double width, Color color) {
  // The line's bounding box grows by the whole width instead of half, leaving room past the ends
  // and around a diagonal's corners.
  reach(Rect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
             std::max(from.y, to.y)}
            .inflated(width));
  raster::Path path;
  path.moveTo(toRaster(from)).lineTo(toRaster(to));
  list_.strokePath(path, raster::StrokeStyle{.width = static_cast<float>(width)}, toRaster(color));
}

void Canvas::drawShadow(const Rect& rect, const BorderRadius& radius, Color color,
                        double blurRadius, Offset offset) {
  const double sigma = sigmaOf(blurRadius);
  // The shadow's rect is moved by the offset, then grown by 3 sigma plus one pixel to cover the
  // Gaussian's visible tail.
  reach(rect.translated(offset).inflated(3 * sigma + 1));
  list_.drawShadow(rounded(rect, radius), toRaster(color), static_cast<float>(sigma),
                   toRaster(offset));
}

void Canvas::drawParagraph(std::uint64_t paragraph, Offset origin, const Rect& bounds) {
  reach(bounds.translated(origin));
  list_.drawParagraph(paragraph, toRaster(origin));
}

void Canvas::drawImage(std::uint64_t image, const Rect& destination) {
  reach(destination);
  list_.drawImage(image, toRaster(destination));
}

// A null layer is skipped. The child is not added to `ownBounds_`; the composer accounts for it.
// Its position is the list's current byte count, so it is spliced between the commands recorded
// before and after this call.
void Canvas::drawLayer(std::shared_ptr<const Layer> layer) {
  if (layer == nullptr) {
    return;
  }
  layer_.children_.push_back(
      Layer::Child{list_.bytes().size(), std::move(layer), current_.placement, current_.clip});
}

}  // namespace jw::ui
