#pragma once

#include <memory>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/color.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

class ShadowMaskCache;

enum class StrokeCap : std::uint8_t { butt, round, square };
enum class StrokeJoin : std::uint8_t { miter, round, bevel };

struct StrokeStyle {
  // In logical units, centred on the outline. A width <= 0 draws nothing.
  float width = 1;
  StrokeCap cap = StrokeCap::butt;
  StrokeJoin join = StrokeJoin::miter;
  // Miter joins longer than miterLimit * width / 2 from the vertex fall back to bevels.
  float miterLimit = 4;

  friend constexpr bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// Draws anti-aliased shapes into a premultiplied BGRA bitmap with source-over blending.
//
// Coordinates are logical: the current transform (scale, then translation) maps them to device
// pixels, where pixel (x, y) covers [x, x + 1) x [y, y + 1). Every drawing call honours the
// current clip and draws into the innermost open opacity layer.
class Canvas {
 public:
  // `shadows`, when given, keeps the blurred shadow masks beyond this canvas (one surface's
  // frames repeat the same shadows); otherwise the canvas keeps its own.
  explicit Canvas(Bitmap& target, ShadowMaskCache* shadows = nullptr);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // State: transform and clip. Layers are composited on the restore that closes them.
  void save();
  // Like save(), and until the matching restore() draws into a transparent layer that is then
  // blended onto what lies below at `opacity` (0..1). The layer spans the current clip.
  void saveLayer(float opacity);
  // As above, with the layer limited to `bounds` (logical); nothing outside them is drawn.
  void saveLayer(const Rect& bounds, float opacity);
  // Without a matching save() it does nothing.
  void restore();
  // Number of saves not yet restored (0 at start).
  int saveCount() const;

  void translate(float dx, float dy);
  void scale(float sx, float sy);
  const Transform& transform() const;

  // Intersect the clip with a shape; edges that fall inside a pixel are anti-aliased.
  void clipRect(const Rect& rect);
  void clipRoundedRect(const RoundedRect& shape);
  // Device pixels that drawing may still touch.
  IRect deviceClipBounds() const;
  // True when nothing inside `logicalBounds` can be visible under the current clip.
  bool quickReject(const Rect& logicalBounds) const;

  // Fills the whole clip (source-over).
  void fillAll(Color color);
  void fillRect(const Rect& rect, Color color);
  void fillRoundedRect(const RoundedRect& shape, Color color);
  void fillCircle(Point centre, float radius, Color color);
  void fillEllipse(const Rect& bounds, Color color);
  void fillPath(const Path& path, Color color, FillRule rule = FillRule::nonZero);

  // Strokes of `width` centred on the outline.
  void strokeRect(const Rect& rect, float width, Color color);
  void strokeRoundedRect(const RoundedRect& shape, float width, Color color);
  void strokeCircle(Point centre, float radius, float width, Color color);
  void strokePath(const Path& path, const StrokeStyle& style, Color color);

  // A blurred copy of `shape` moved by `offset`, in `color`: the drop shadow of a raised surface.
  // `blurSigma` is the standard deviation of the blur in logical units (0 = a sharp copy). The
  // shadow is drawn beneath where the shape would be too, as the surface covers it.
  void drawShadow(const RoundedRect& shape, Color color, float blurSigma, Point offset);

  // `image` scaled into `destination` with bilinear filtering.
  void drawImage(const Bitmap& image, const Rect& destination);

  // Blends `color` through an 8-bit coverage mask. The mask's pixels are device pixels, not
  // scaled by the transform: its top-left pixel lands on the device pixel nearest to
  // transform().map(topLeft). Made for glyphs that were rasterised at device resolution.
  void fillMask(const MaskView& mask, Point topLeft, Color color);

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace jw::raster
