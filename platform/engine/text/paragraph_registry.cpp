/*
 * Keeps laid-out paragraphs in a map under handles taken from a counter, and paints or measures
 * them when a display list names a handle. paintParagraph goes through find(), while
 * paragraphBounds, being const, looks the handle up itself.
 */
#include "platform/engine/text/paragraph_registry.h"

namespace jw::text {

std::uint64_t ParagraphRegistry::add(Paragraph paragraph) {
  // Post-increment: the first paragraph gets 1 and the next 2. A released handle leaves a gap that
  // is not filled again.
  const std::uint64_t handle = nextHandle_++;
  paragraphs_.emplace(handle, std::move(paragraph));
  return handle;
}

Paragraph* ParagraphRegistry::find(std::uint64_t handle) {
  const auto found = paragraphs_.find(handle);
  return found == paragraphs_.end() ? nullptr : &found->second;
}

void ParagraphRegistry::release(std::uint64_t handle) {
  paragraphs_.erase(handle);
}

void ParagraphRegistry::paintParagraph(raster::Canvas& canvas, std::uint64_t handle,
                                       raster::Point origin) {
  if (const Paragraph* paragraph = find(handle); paragraph != nullptr && paragraph->isLaidOut()) {
    paragraph->paint(canvas, origin, glyphCache_);
  }
}

std::optional<raster::Rect> ParagraphRegistry::paragraphBounds(std::uint64_t handle) const {
  const auto found = paragraphs_.find(handle);
  if (found == paragraphs_.end() || !found->second.isLaidOut()) {
    // An unknown or not yet laid-out paragraph reports an empty rectangle here, not std::nullopt.
    return raster::Rect{};
  }
  return found->second.paintBounds();
}

}  // namespace jw::text
