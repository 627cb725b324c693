#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/engine/raster/display_list.h"
#include "platform/engine/text/glyph_cache.h"
#include "platform/engine/text/paragraph.h"

namespace jw::text {

// The engine's laid-out paragraphs by handle, as display lists name them, and the painter that
// draws them when a list is replayed. Handles start at 1 and are never reused.
class ParagraphRegistry final : public raster::ParagraphPainter {
 public:
  std::uint64_t add(Paragraph paragraph);
  // Null when the handle is unknown or was released.
  Paragraph* find(std::uint64_t handle);
  void release(std::uint64_t handle);
  std::size_t size() const { return paragraphs_.size(); }

  GlyphCache& glyphCache() { return glyphCache_; }

  // An unknown handle draws nothing.
  void paintParagraph(raster::Canvas& canvas, std::uint64_t handle, raster::Point origin) override;
  std::optional<raster::Rect> paragraphBounds(std::uint64_t handle) const override;

 private:
  std::unordered_map<std::uint64_t, Paragraph> paragraphs_;
  std::uint64_t nextHandle_ = 1;
  GlyphCache glyphCache_;
};

}  // namespace jw::text
