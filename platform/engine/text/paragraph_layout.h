#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/text/text_resources.h"
#include "platform/engine/text/text_style.h"

namespace jw::text {

// A stretch of the text, up to byte `end`, in styles[style].
struct StyleRun {
  std::size_t end = 0;
  std::uint16_t style = 0;
};

// One code point as laid out (the engine draws one glyph per code point).
struct LaidOutGlyph {
  std::uint32_t offset = 0;  // where its code point starts in the text
  std::uint32_t length = 0;  // its code point's bytes; 0 for the ellipsis
  std::uint16_t style = 0;
  bool hardBreak = false;  // ends its line; takes no room
  bool hidden = false;     // a hard break, control or format character: nothing to draw
  bool space = false;      // may hang past the end of its line
  const Font* font = nullptr;
  GlyphId glyph = 0;
  float x = 0;        // from the start of its line
  float advance = 0;  // kerning with the next glyph included
  float kerning = 0;
};

struct LaidOutLine {
  std::size_t begin = 0;  // glyph range [begin, end)
  std::size_t end = 0;
  std::size_t startOffset = 0;  // text range the line covers, its hard break included
  std::size_t endOffset = 0;
  float left = 0;   // from the alignment
  float width = 0;  // without hanging spaces
  float top = 0;
  float ascent = 0;
  float descent = 0;
  bool endsWithHardBreak = false;

  float height() const { return ascent + descent; }
  float baseline() const { return top + ascent; }
};

struct ParagraphLayout {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<LaidOutLine> lines;
  float maxWidth = 0;
  float height = 0;
  float longestLine = 0;
  bool exceededMaxLines = false;
};

// Shapes `text` (UTF-8, its styles given by `runs`), breaks it into lines no wider than
// `maxWidth` (logical pixels; infinity for no limit), applies the maximum line count with its
// ellipsis and the alignment. Always gives at least one line.
ParagraphLayout layOutParagraph(const TextResources& resources, std::string_view text,
                                const std::vector<StyleRun>& runs,
                                const std::vector<TextStyle>& styles, const ParagraphStyle& style,
                                float maxWidth);

}  // namespace jw::text
