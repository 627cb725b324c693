#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/color.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

// Draws the paragraphs that text commands name; the text engine implements it.
class ParagraphPainter {
 public:
  virtual ~ParagraphPainter() = default;
  // Draws a laid-out paragraph with its top-left corner at `origin` (logical units).
  virtual void paintParagraph(Canvas& canvas, std::uint64_t paragraph, Point origin) = 0;
  // Where the paragraph may draw, relative to its origin; a command whose bounds miss the clip
  // is skipped. Without bounds the paragraph is always painted.
  virtual std::optional<Rect> paragraphBounds(std::uint64_t) const { return std::nullopt; }
};

// Resolves the images that image commands name.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  // The image for `handle`, or null when there is none (the command then draws nothing).
  virtual const Bitmap* image(std::uint64_t handle) const = 0;
};

struct ReplayContext {
  ParagraphPainter* paragraphs = nullptr;
  const ImageSource* images = nullptr;
  // Shadow masks kept from frame to frame; each canvas makes its own without.
  ShadowMaskCache* shadows = nullptr;
};

// One frame's drawing, recorded as compact bytes that can cross a module boundary and be
// replayed onto a Canvas. The methods record the Canvas calls of the same names.
//
// Bytes: "JWDL", a 32-bit version, then commands, each an opcode byte followed by its fixed
// fields (little-endian floats and integers) and, for paths, their verb and point counts, verbs
// and points. fromBytes() checks all of it before anything is drawn.
class DisplayList {
 public:
  // Deeper nesting of saves (layers included), and of layers, is refused by fromBytes().
  static constexpr int kMaxSaveDepth = 256;
  static constexpr int kMaxLayerDepth = 64;

  DisplayList();

  // Empty again, as made, keeping its storage for the next recording.
  void clear();

  void save();
  void saveLayer(float opacity);
  void saveLayer(const Rect& bounds, float opacity);
  // Without an open save it records nothing.
  void restore();
  void translate(float dx, float dy);
  void scale(float sx, float sy);
  void clipRect(const Rect& rect);
  void clipRoundedRect(const RoundedRect& shape);

  void fillRect(const Rect& rect, Color color);
  void strokeRect(const Rect& rect, float width, Color color);
  void fillRoundedRect(const RoundedRect& shape, Color color);
  void strokeRoundedRect(const RoundedRect& shape, float width, Color color);
  void fillCircle(Point centre, float radius, Color color);
  void strokeCircle(Point centre, float radius, float width, Color color);
  void fillPath(const Path& path, Color color, FillRule rule = FillRule::nonZero);
  void strokePath(const Path& path, const StrokeStyle& style, Color color);
  void drawShadow(const RoundedRect& shape, Color color, float blurSigma, Point offset);
  // A paragraph laid out by the text engine, drawn through ReplayContext::paragraphs.
  void drawParagraph(std::uint64_t paragraph, Point origin);
  // An image drawn through ReplayContext::images.
  void drawImage(std::uint64_t image, const Rect& destination);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool isEmpty() const;

  // A list from its bytes; nullopt when they are not a well-formed list (unknown version or
  // command, a field cut short, a non-finite number, a bad enumerator or path, a restore
  // without a save, nesting deeper than kMaxSaveDepth or kMaxLayerDepth).
  static std::optional<DisplayList> fromBytes(std::span<const std::uint8_t> bytes);
  // As above; when the bytes are refused, `error` says why.
  static std::optional<DisplayList> fromBytes(std::span<const std::uint8_t> bytes,
                                              std::string& error);

  // Draws every command onto `canvas` under its current transform and clip, skipping commands
  // that fall outside the clip. Saves left open are restored at the end.
  void replay(Canvas& canvas, const ReplayContext& context = {}) const;

  // Draws the whole frame: `frame` is cleared to transparent, then the list replayed.
  void paint(Bitmap& frame, const ReplayContext& context = {}) const;
  // Redraws only the pixels of `damage`: they are cleared and drawn as paint() would draw
  // them; every other pixel of `frame` keeps its value from the previous frame.
  void repaint(Bitmap& frame, const IRect& damage, const ReplayContext& context = {}) const;

 private:
  std::vector<std::uint8_t> bytes_;
  int openSaves_ = 0;
};

}  // namespace jw::raster
