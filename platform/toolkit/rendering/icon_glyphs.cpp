/*
 * Caches laid-out icon glyphs keyed by engine, code point, style, size and colour, holding them
 * weakly so a glyph lives only while a caller keeps its shared pointer; of() returns a live cached
 * glyph or lays out a new one, and fontsChanged() empties the cache so later calls lay out anew.
 */
#include "platform/toolkit/rendering/icon_glyphs.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/toolkit/foundation/utf8_encoding.h"
#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {
namespace {

using Look = std::tuple<const JwEngine*, char32_t, text::IconStyle, double, std::uint32_t>;

// Past this many looks, those no icon holds any more are let go.
constexpr std::size_t kLooksKept = 256;

std::map<Look, std::weak_ptr<const Paragraph>>& glyphs() {
  // A function-local static, built on first use.
  static std::map<Look, std::weak_ptr<const Paragraph>> held;
  return held;
}

}  // namespace

std::shared_ptr<const Paragraph> IconGlyphs::of(text::Icon icon, double size, Color color) {
  auto& held = glyphs();
  const Look look{EngineLink::engine(), icon.codePoint, icon.style, size, color.argb};
  // A key whose glyph has expired falls through and is replaced below.
  if (const auto found = held.find(look); found != held.end()) {
    if (std::shared_ptr<const Paragraph> glyph = found->second.lock()) {
      return glyph;
    }
  }
  // Expired entries are swept only on a miss once the map holds kLooksKept looks; live entries are
  // never dropped, so the map may stay above that count.
  if (held.size() >= kLooksKept) {
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
  }
  // The code point becomes UTF-8 text in a single span whose line height equals the font size.
  const std::vector<TextSpan> spans = {
      {utf8::encode(icon.codePoint),
       TextStyle{.fontSize = size, .color = color, .lineHeight = size},
       icon.style == text::IconStyle::outlined ? FontFamily::iconsOutlined : FontFamily::icons}};
  auto glyph = std::make_shared<const Paragraph>(spans, ParagraphStyle{});
  held[look] = glyph;
  return glyph;
}

void IconGlyphs::fontsChanged() {
  glyphs().clear();
}

}  // namespace jw::ui
