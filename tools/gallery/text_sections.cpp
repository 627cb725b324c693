/*
 * Builds three gallery sections that exercise the text engine: a type scale, a set of text and
 * paragraph styles, and a grid of named icons. Each section is a draw function that takes a canvas
 * and a width, and textSections pairs each one with a title and a fixed height. All drawing goes
 * through one lazily created TextKit, so the text resources are loaded once and one glyph cache is
 * handed to every paint call. Most text goes through draw, which builds, lays out and paints a
 * one-off Paragraph and returns its height, so callers stack rows by adding that height to a
 * running y.
 */
#include "tools/gallery/text_sections.h"

#include <limits>
#include <memory>
#include <string>

#include "platform/engine/text/icon_names.h"
#include "platform/engine/text/paragraph.h"

namespace jw::gallery {
namespace {

using text::FontWeight;
using text::Paragraph;
using text::ParagraphStyle;
using text::TextStyle;

// An infinite layout width, used wherever text should not be limited by a box width.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();
constexpr raster::Color kInk{0xFF1D1B20};
constexpr raster::Color kHint{0xFF79747E};
constexpr raster::Color kPrimary{0xFF6750A4};
constexpr raster::Color kFrame{0xFFE7E0EC};

// Holds the text resources loaded from the gallery data folder and the glyph cache passed to every
// paint.
struct TextKit {
  std::shared_ptr<const text::TextResources> resources =
      text::TextResources::load(JW_GALLERY_DATA_DIR);
  text::GlyphCache glyphs;
};

// A function-local static, so the resources load on first use and every later call returns the
// same kit.
TextKit& kit() {
  static TextKit loaded;
  return loaded;
}

TextStyle style(float size, FontWeight weight = FontWeight::regular, raster::Color color = kInk) {
  TextStyle s;
  s.fontSize = size;
  s.weight = weight;
  s.color = color;
  return s;
}

// Draws one paragraph and gives its height.
float draw(raster::Canvas& canvas, raster::Point at, const std::string& content,
           const TextStyle& textStyle, ParagraphStyle paragraphStyle = {},
           float width = kUnlimited) {
  // Each call makes a fresh paragraph; only the resources and the glyph cache are shared. The
  // height is read after layout, so it reflects line breaking at the given width.
  Paragraph p(kit().resources, std::move(paragraphStyle));
  p.addText(content, textStyle);
  p.layout(width);
  p.paint(canvas, at, kit().glyphs);
  return p.height();
}

// Draws one row per scale entry, with a small grey name at x 0 and a sample line at x 140; the
// width argument is unused.
void drawTypeScale(raster::Canvas& canvas, float) {
  // The Material 3 type scale: name, size, line height, weight.
  const struct {
    const char* name;
    float size;
    float lineHeight;
    FontWeight weight;
  } scale[] = {
      {"Headline small", 24, 32, FontWeight::regular}, {"Title large", 22, 28, FontWeight::regular},
      {"Title medium", 16, 24, FontWeight::medium},    {"Title small", 14, 20, FontWeight::medium},
      {"Body large", 16, 24, FontWeight::regular},     {"Body medium", 14, 20, FontWeight::regular},
      {"Body small", 12, 16, FontWeight::regular},     {"Label large", 14, 20, FontWeight::medium},
      {"Label medium", 12, 16, FontWeight::medium},    {"Label small", 11, 16, FontWeight::medium},
  };
  float y = 0;
  for (const auto& entry : scale) {
    TextStyle s = style(entry.size, entry.weight);
    // Set after style() because that helper only takes size, weight and colour.
    s.lineHeight = entry.lineHeight;
    // The label's height is discarded, so each row advances y by the sample's height alone.
    draw(canvas, {0, y}, entry.name, style(11, FontWeight::regular, kHint));
    y += draw(canvas, {140, y}, "Mar 7 3:05\u202FPM \u00B7 Groceries, To-Do", s);
  }
}

// Each demo is labelled at x 0 and drawn at x 140, and 6 units of gap are added to y after it; the
// width argument is unused.
void drawStyles(raster::Canvas& canvas, float) {
  float y = 0;
  auto label = [&](const char* name) {
    draw(canvas, {0, y}, name, style(11, FontWeight::regular, kHint));
  };

  label("weights, italic");
  // Built by hand rather than through draw because four runs with different styles share one
  // paragraph.
  Paragraph mixed(kit().resources);
  mixed.addText("Regular ", style(16));
  mixed.addText("Medium ", style(16, FontWeight::medium));
  mixed.addText("Bold ", style(16, FontWeight::bold, kPrimary));
  TextStyle italic = style(16, FontWeight::regular, kHint);
  italic.italic = true;
  mixed.addText("Drop here", italic);
  mixed.layout(kUnlimited);
  mixed.paint(canvas, {140, y}, kit().glyphs);
  y += mixed.height() + 6;

  label("line-through");
  TextStyle done = style(14, FontWeight::regular, kHint);
  done.lineThrough = true;
  y += draw(canvas, {140, y}, "Buy oat milk", done) + 6;

  label("letter spacing");
  TextStyle section = style(11, FontWeight::bold, kPrimary);
  section.letterSpacing = 1.2f;
  y += draw(canvas, {140, y}, "ACCOUNT", section) + 6;

  label("obscured");
  ParagraphStyle obscured;
  obscured.obscured = true;
  y += draw(canvas, {140, y}, "secret password", style(16), obscured) + 6;

  label("fallback font");
  y += draw(canvas, {140, y}, "\u2192 \u266B \u03A9 \u0416 \u2318", style(16)) + 6;

  constexpr float kBox = 200;
  label("ellipsis: 1, 2 lines");
  ParagraphStyle one;
  one.maxLines = 1;
  one.ellipsis = "\u2026";
  ParagraphStyle two = one;
  two.maxLines = 2;
  const std::string longText = "Remove from pipeline and take the note off the board for now";
  // The 60-tall frame is filled first so it lies behind the text. The two-line paragraph starts
  // where the one-line one ended, and y then moves a fixed 66 (the frame plus the 6 gap) rather
  // than by the text heights.
  canvas.fillRect({140, y, 140 + kBox, y + 60}, kFrame);
  float boxY = y + draw(canvas, {140, y}, longText, style(14), one, kBox);
  draw(canvas, {140, boxY}, longText, style(14), two, kBox);
  y += 66;

  label("left, centre, right");
  // Each alignment gets its own line in the same 200-wide box, stacked by the heights draw
  // returns.
  canvas.fillRect({140, y, 140 + kBox, y + 60}, kFrame);
  float alignedY = y;
  for (const text::TextAlign align :
       {text::TextAlign::left, text::TextAlign::center, text::TextAlign::right}) {
    ParagraphStyle aligned;
    aligned.align = align;
    alignedY += draw(canvas, {140, alignedY}, "Failed to load:", style(14), aligned, kBox);
  }
}

void drawIcons(raster::Canvas& canvas, float width) {
  // Every icon the screens name, as they name it.
#define JW_ICON(name) \
  { #name, text::icons::name }
  // JW_ICON turns each name into both the label text and the icons member; delete is written out
  // because its member is delete_, since delete is a reserved word.
  const struct {
    const char* name;
    text::Icon icon;
  } used[] = {
      JW_ICON(add),
      JW_ICON(add_task),
      JW_ICON(alarm),
      JW_ICON(arrow_back),
      JW_ICON(check),
      JW_ICON(check_box),
      JW_ICON(check_box_outline_blank),
      JW_ICON(check_circle_outline),
      JW_ICON(checklist),
      JW_ICON(close),
      {"delete", text::icons::delete_},
      JW_ICON(delete_outline),
      JW_ICON(drag_indicator),
      JW_ICON(edit_note),
      JW_ICON(folder),
      JW_ICON(folder_outlined),
      JW_ICON(info_outline),
      JW_ICON(label_outline),
      JW_ICON(logout),
      JW_ICON(note_outlined),
      JW_ICON(notes),
      JW_ICON(person_outline),
      JW_ICON(push_pin),
      JW_ICON(push_pin_outlined),
      JW_ICON(search),
      JW_ICON(search_off),
      JW_ICON(settings_outlined),
      JW_ICON(task_alt),
      JW_ICON(timeline),
  };
#undef JW_ICON
  constexpr float kCell = 128;
  // Truncates to whole 128-wide cells; for example a width of 900 gives 7 columns, so icon 10
  // lands in column 3 of row 1, at x 384 and y 56.
  const int columns = static_cast<int>(width / kCell);
  int i = 0;
  for (const auto& entry : used) {
    const float x = static_cast<float>(i % columns) * kCell;
    const float y = static_cast<float>(i / columns) * 56;
    Paragraph icon(kit().resources);
    icon.addIcon(entry.icon, style(24, FontWeight::regular, kPrimary));
    icon.layout(kUnlimited);
    // Centres the 24-size glyph horizontally in its cell, and the name goes 28 below it, centred
    // across the full cell width.
    icon.paint(canvas, {x + (kCell - 24) / 2, y}, kit().glyphs);
    ParagraphStyle centred;
    centred.align = text::TextAlign::center;
    draw(canvas, {x, y + 28}, entry.name, style(11, FontWeight::regular, kHint), centred, kCell);
    ++i;
  }
}

}  // namespace

// Section heights are fixed. The icons section reserves five 56-unit rows, which holds all 29
// icons when the width gives six or more columns, that is at least 768.
std::vector<GallerySection> textSections() {
  return {
      {"Type scale", 240, drawTypeScale},
      {"Text styles", 290, drawStyles},
      {"Icons", 5 * 56, drawIcons},
  };
}

}  // namespace jw::gallery
