#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/painting/layer.h"

namespace jw::ui {

// Records drawing into a Layer, in logical pixels of the layer's space, as display-list
// commands; keeps track of how far the drawing reaches (within the clips in force) so that the
// frame composer knows what a changed layer damages. Other layers are drawn within it with
// drawLayer(). Every save must be restored before the canvas is finished.
class Canvas {
 public:
  // Starts `layer` afresh: what it held before is dropped.
  explicit Canvas(Layer& layer);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Closes any save left open.
  ~Canvas();

  void save();
  // Draws what follows at `opacity` (0 to 1) as one group, up to the matching restore.
  void saveWithOpacity(double opacity);
  void restore();
  void translate(Offset by);
  void scale(double sx, double sy);
  void clipRect(const Rect& rect);
  void clipRoundedRect(const Rect& rect, const BorderRadius& radius);

  void fillRect(const Rect& rect, Color color);
  void strokeRect(const Rect& rect, double width, Color color);
  void fillRoundedRect(const Rect& rect, const BorderRadius& radius, Color color);
  void strokeRoundedRect(const Rect& rect, const BorderRadius& radius, double width, Color color);
  void fillCircle(Offset centre, double radius, Color color);
  void strokeCircle(Offset centre, double radius, double width, Color color);
  void drawLine(Offset from, Offset to, double width, Color color);
  void drawShadow(const Rect& rect, const BorderRadius& radius, Color color, double blurRadius,
                  Offset offset);
  // A paragraph laid out by the engine, its top left at `origin`; `bounds` is where it may
  // draw, relative to the origin.
  void drawParagraph(std::uint64_t paragraph, Offset origin, const Rect& bounds);
  void drawImage(std::uint64_t image, const Rect& destination);
  // Draws another layer here, under the current transform and clips.
  void drawLayer(std::shared_ptr<const Layer> layer);

  // Whether `rect`, in the current space, can show at all under the clips.
  bool isVisible(const Rect& rect) const;

 private:
  struct Frame {
    Placement placement;
    Rect clip;
  };
  void reach(const Rect& local);

  Layer& layer_;
  raster::DisplayList& list_;
  std::vector<Frame> stack_;
  Frame current_;
};

}  // namespace jw::ui
