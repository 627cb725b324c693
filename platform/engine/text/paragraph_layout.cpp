/*
 * Turns styled UTF-8 text into positioned glyphs grouped in lines. layOutParagraph shapes each
 * style run into one glyph per code point, with that code point's line-break property beside it,
 * so glyph indices and break indices match. LineBuilder then gets break opportunities from
 * findLineBreaks, fills lines greedily with findLineEnd, truncates to maxLines with an optional
 * ellipsis, and finally places glyphs and assigns byte offsets, vertical metrics and alignment.
 * Shaper and LineBuilder only hold references to the caller's text, styles and layout, so they are
 * used within one call.
 */
#include "platform/engine/text/paragraph_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/text/line_breaker.h"
#include "platform/engine/text/utf8.h"

namespace jw::text {
namespace {

// Obscured text is measured, drawn and classified for line breaking as this code point in place of
// each real one.
constexpr char32_t kObscuringBullet = 0x2022;
// Widths within this of the limit still fit: sums of float advances drift.
constexpr float kWidthTolerance = 1e-3f;

bool isHardBreak(LineBreakClass c) {
  return c == LineBreakClass::BK || c == LineBreakClass::CR || c == LineBreakClass::LF ||
         c == LineBreakClass::NL;
}

// Controls and format characters that shape nothing: no glyph, no width.
bool isHiddenCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

class Shaper {
 public:
  Shaper(const TextResources& resources, const std::vector<TextStyle>& styles)
      : resources_(resources), styles_(styles) {}

  // Appends the glyphs of `text` in styles_[style]; their offsets start at `base`, or all are
  // `base` with length 0 when `synthetic` (the ellipsis).
  void shape(std::string_view text, std::size_t base, std::uint16_t style, bool obscured,
             bool synthetic, std::vector<LaidOutGlyph>& out,
             std::vector<LineBreakProperty>& breaks) const {
    const TextStyle& s = styles_[style];
    const Font& face = resources_.fonts.face(s.family, s.weight, s.italic);
    const LaidOutGlyph* previous = nullptr;
    for (std::size_t i = 0; i < text.size();) {
      const DecodedCodePoint d = decodeUtf8(text, i);
      // Obscuring replaces the code point for line breaking too, so no hard breaks or spaces
      // survive; offsets and lengths still come from the real bytes.
      const char32_t shown = obscured ? kObscuringBullet : d.codePoint;
      const LineBreakProperty property = resources_.unicode.lineBreak(shown);
      LaidOutGlyph g;
      // `base` is where the run starts, so offsets are byte positions in the whole text.
      g.offset = static_cast<std::uint32_t>(synthetic ? base : base + i);
      g.length = synthetic ? 0 : static_cast<std::uint32_t>(d.length);
      g.style = style;
      g.hardBreak = isHardBreak(property.lineBreakClass);
      // A tab counts as a space and is drawn with the space glyph; because the space test comes
      // first, it is not hidden even though it is below 0x20.
      g.space = property.lineBreakClass == LineBreakClass::SP || shown == U'\t';
      g.hidden = !g.space && (g.hardBreak || isHiddenCharacter(shown));
      if (!g.hidden) {
        const ResolvedGlyph resolved = resources_.fonts.resolve(g.space ? U' ' : shown, face);
        g.font = resolved.font;
        g.glyph = resolved.glyph;
        g.advance = g.font->advance(g.glyph) * s.fontSize + s.letterSpacing;
        // Kerning is added to the previous glyph's advance and also kept in `kerning`, so
        // addEllipsis can take it back. It only applies between consecutive visible glyphs in one
        // font within one call: a hidden glyph clears `previous`, and each run is shaped
        // separately.
        if (previous != nullptr && previous->font == g.font) {
          out.back().kerning = g.font->kerning(previous->glyph, g.glyph) * s.fontSize;
          out.back().advance += out.back().kerning;
        }
      }
      out.push_back(g);
      breaks.push_back(property);
      previous = g.hidden ? nullptr : &out.back();
      i += d.length;
    }
  }

 private:
  const TextResources& resources_;
  const std::vector<TextStyle>& styles_;
};

// Where the line that starts at glyph `start` ends (the first glyph of the next line).
std::size_t findLineEnd(const std::vector<LaidOutGlyph>& glyphs,
                        const std::vector<BreakOpportunity>& breaks, std::size_t start,
                        float maxWidth) {
  float x = 0;
  std::size_t lastOpportunity = start;
  for (std::size_t i = start; i < glyphs.size(); ++i) {
    // breaks[i] is the opportunity before code point i, which is glyph i; the one before `start`
    // is not consulted.
    if (i > start) {
      // A mandatory break before i keeps the hard break glyph at the end of this line.
      if (breaks[i] == BreakOpportunity::mandatory) {
        return i;
      }
      if (breaks[i] == BreakOpportunity::allowed) {
        lastOpportunity = i;
      }
    }
    const LaidOutGlyph& g = glyphs[i];
    // The first glyph always stays, so every line gets at least one glyph and build() always
    // advances; spaces never overflow and hang past the limit. For maxWidth 50 and 10-wide glyphs
    // in "hello world", the space reaches 60 unchecked, then w overflows and the line ends at the
    // opportunity before w, index 6.
    if (!g.space && i > start && x + g.advance > maxWidth + kWidthTolerance) {
      // No opportunity on the line: the word is cut where it overflows.
      return lastOpportunity > start ? lastOpportunity : i;
    }
    x += g.advance;
  }
  return glyphs.size();
}

void placeGlyphs(std::vector<LaidOutGlyph>& glyphs, LaidOutLine& line) {
  float x = 0;
  line.width = 0;
  // x is relative to the line's left; width stops at the last glyph that is neither a space nor
  // hidden, so trailing spaces and hard breaks count neither for alignment nor for longestLine.
  for (std::size_t i = line.begin; i < line.end; ++i) {
    LaidOutGlyph& g = glyphs[i];
    g.x = x;
    x += g.advance;
    if (!g.space && !g.hidden) {
      line.width = x;
    }
  }
}

class LineBuilder {
 public:
  LineBuilder(const TextResources& resources, std::string_view text,
              const std::vector<TextStyle>& styles, const ParagraphStyle& style, float maxWidth,
              ParagraphLayout& layout, std::vector<LineBreakProperty>& properties)
      : resources_(resources),
        text_(text),
        styles_(styles),
        style_(style),
        maxWidth_(maxWidth),
        layout_(layout),
        properties_(properties) {}

  void build() {
    std::vector<LaidOutGlyph>& glyphs = layout_.glyphs;
    // Obscured text gets an all-none vector, one entry per boundary, so its lines end only where
    // they overflow.
    const std::vector<BreakOpportunity> breaks =
        style_.obscured ? std::vector<BreakOpportunity>(glyphs.size() + 1)
                        : findLineBreaks(properties_);
    for (std::size_t start = 0; start < glyphs.size();) {
      const std::size_t end = findLineEnd(glyphs, breaks, start, maxWidth_);
      addLine(start, end);
      start = end;
    }
    // An empty text, or one ending in a hard break, ends with an empty line for the caret.
    if (glyphs.empty() || glyphs.back().hardBreak) {
      addLine(glyphs.size(), glyphs.size());
    }
    if (style_.maxLines > 0 && layout_.lines.size() > static_cast<std::size_t>(style_.maxLines)) {
      layout_.exceededMaxLines = true;
      // Lines hold glyph index ranges, so lines are cut first, and the glyphs are then cut after
      // the last kept line.
      layout_.lines.resize(static_cast<std::size_t>(style_.maxLines));
      if (style_.ellipsis.empty()) {
        glyphs.resize(layout_.lines.back().end);
      } else {
        addEllipsis();
      }
    }
    finish();
  }

 private:
  void addLine(std::size_t begin, std::size_t end) {
    LaidOutLine line;
    line.begin = begin;
    line.end = end;
    layout_.lines.push_back(line);
  }

  void addEllipsis() {
    std::vector<LaidOutGlyph>& glyphs = layout_.glyphs;
    LaidOutLine& line = layout_.lines.back();
    const std::uint16_t style = glyphs[line.end > line.begin ? line.end - 1 : line.begin].style;
    std::vector<LaidOutGlyph> ellipsis;
    std::vector<LineBreakProperty> unused;
    // Shaped as synthetic, each ellipsis glyph has length 0; its offset is set to the cut below.
    Shaper(resources_, styles_).shape(style_.ellipsis, 0, style, false, true, ellipsis, unused);
    float ellipsisWidth = 0;
    for (const LaidOutGlyph& g : ellipsis) {
      ellipsisWidth += g.advance;
    }
    // The last line takes what fits of the rest of its paragraph, up to a hard break, without
    // blanks before the ellipsis; the last glyph kept is kerned with the ellipsis instead of the
    // glyph that followed it.
    auto kernedWithEllipsis = [&](const LaidOutGlyph& g) {
      float advance = g.advance - g.kerning;
      if (!ellipsis.empty() && g.font != nullptr && g.font == ellipsis.front().font) {
        advance += g.font->kerning(g.glyph, ellipsis.front().glyph) * styles_[g.style].fontSize;
      }
      return advance;
    };
    // With maxWidth 100 and an ellipsis 12 wide, text glyphs fit while their sum stays within 88.
    const float available = maxWidth_ - ellipsisWidth;
    float x = 0;
    std::size_t cut = line.begin;
    // Takes glyphs from line.begin across the old line end, stopping at a hard break; each is
    // tested as if the ellipsis followed it, while x grows by its real advance because the next
    // glyph does follow.
    while (cut < glyphs.size() && !glyphs[cut].hardBreak &&
           x + kernedWithEllipsis(glyphs[cut]) <= available + kWidthTolerance) {
      x += glyphs[cut].advance;
      ++cut;
    }
    while (cut > line.begin && glyphs[cut - 1].space) {
      --cut;
    }
    // The first dropped glyph's offset is where the text is cut; when nothing was dropped it is
    // the end of the text.
    const std::uint32_t cutOffset =
        cut < glyphs.size() ? glyphs[cut].offset : static_cast<std::uint32_t>(text_.size());
    glyphs.resize(cut);
    if (cut > line.begin) {
      LaidOutGlyph& last = glyphs.back();
      // Kerning is zeroed once the last kept glyph kerns with the ellipsis, so the swap cannot be
      // applied twice.
      last.advance = kernedWithEllipsis(last);
      last.kerning = 0;
    }
    for (LaidOutGlyph& g : ellipsis) {
      g.offset = cutOffset;
      glyphs.push_back(g);
    }
    line.end = glyphs.size();
  }

  // Offsets, vertical metrics, alignment.
  void finish() {
    std::vector<LaidOutGlyph>& glyphs = layout_.glyphs;
    float top = 0;
    std::size_t offset = 0;
    for (LaidOutLine& line : layout_.lines) {
      placeGlyphs(glyphs, line);
      // Each line starts where the previous one ended, so the lines tile the text; an empty line
      // gets equal start and end offsets.
      line.startOffset = offset;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        // The maximum keeps endOffset from moving back for the length-0 ellipsis glyphs and leaves
        // it unchanged on an empty line.
        offset = std::max<std::size_t>(offset, glyphs[i].offset + glyphs[i].length);
      }
      line.endOffset = offset;
      line.endsWithHardBreak = line.end > line.begin && glyphs[line.end - 1].hardBreak;
      setVerticalMetrics(line);
      line.top = top;
      top += line.height();
      layout_.longestLine = std::max(layout_.longestLine, line.width);
    }
    layout_.height = top;
    // Without a width limit, lines align within the longest one. room is negative when a single
    // glyph is wider than maxWidth, which puts line.left below 0.
    const float alignWidth = std::isfinite(maxWidth_) ? maxWidth_ : layout_.longestLine;
    for (LaidOutLine& line : layout_.lines) {
      const float room = alignWidth - line.width;
      switch (style_.align) {
        case TextAlign::left:
          break;
        case TextAlign::center:
          line.left = room / 2;
          break;
        case TextAlign::right:
          line.left = room;
          break;
      }
    }
  }

  void setVerticalMetrics(LaidOutLine& line) const {
    const std::vector<LaidOutGlyph>& glyphs = layout_.glyphs;
    auto include = [&](std::uint16_t styleIndex) {
      // A default style stands in when the paragraph has no styles at all, which only its single
      // empty line can ask for.
      const TextStyle& s = styleIndex < styles_.size() ? styles_[styleIndex] : TextStyle{};
      const FontMetrics& m = resources_.fonts.face(s.family, s.weight, s.italic).metrics();
      float ascent = m.ascent * s.fontSize;
      float descent = m.descent * s.fontSize;
      // A positive lineHeight spreads the difference evenly above and below: ascent 12, descent 4
      // and lineHeight 20 give 14 and 6; a smaller lineHeight shrinks both.
      if (s.lineHeight > 0) {
        const float extra = (s.lineHeight - ascent - descent) / 2;
        ascent += extra;
        descent += extra;
      }
      // The line takes the largest ascent and descent among its glyphs, ellipsis glyphs included.
      line.ascent = std::max(line.ascent, ascent);
      line.descent = std::max(line.descent, descent);
    };
    if (line.begin == line.end) {
      // An empty line has the height of the text before it.
      include(line.begin > 0 ? glyphs[line.begin - 1].style : 0);
      return;
    }
    for (std::size_t i = line.begin; i < line.end; ++i) {
      include(glyphs[i].style);
    }
  }

  const TextResources& resources_;
  std::string_view text_;
  const std::vector<TextStyle>& styles_;
  const ParagraphStyle& style_;
  float maxWidth_;
  ParagraphLayout& layout_;
  std::vector<LineBreakProperty>& properties_;
};

}  // namespace

ParagraphLayout layOutParagraph(const TextResources& resources, std::string_view text,
                                const std::vector<StyleRun>& runs,
                                const std::vector<TextStyle>& styles, const ParagraphStyle& style,
                                float maxWidth) {
  ParagraphLayout layout;
  layout.maxWidth = maxWidth;
  std::vector<LineBreakProperty> properties;
  // A code point takes at least one byte, so text.size() bounds the glyph count.
  layout.glyphs.reserve(text.size());
  properties.reserve(text.size());
  const Shaper shaper(resources, styles);
  std::size_t start = 0;
  // Run ends are ascending exclusive byte offsets, so each run spans from the previous end.
  for (const StyleRun& run : runs) {
    shaper.shape(text.substr(start, run.end - start), start, run.style, style.obscured, false,
                 layout.glyphs, properties);
    start = run.end;
  }
  // The builder adds lines and may cut layout.glyphs or append the ellipsis to it in place.
  LineBuilder(resources, text, styles, style, maxWidth, layout, properties).build();
  return layout;
}

}  // namespace jw::text
