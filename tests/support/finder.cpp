/*
 * Builds Finders, each pairing a readable description used in failure messages with a predicate
 * over a single element. runningAppShows applies that predicate to the app binding's live element
 * tree. Text finders match RichText controls by the concatenation of all their spans, so a text
 * split into styled spans still matches.
 */
#include "tests/support/finder.h"

#include <cstdio>

#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/basic/rich_text.h"

namespace jw::ui::testing {
namespace {

// Precondition: the control is a RichText; each caller checks is<RichText> before calling this.
std::string spansOf(const Element& e) {
  std::string whole;
  for (const TextSpan& span : e.control().as<RichText>().spans) {
    whole += span.text;
  }
  return whole;
}

}  // namespace

Finder Finder::text(std::string text) {
  // Uses exact equality of the joined spans, so "Save" does not match "Save all"; textContaining
  // does.
  return {"the text \"" + text + "\"",
          [text](const Element& e) { return e.control().is<RichText>() && spansOf(e) == text; }};
}

Finder Finder::textContaining(std::string part) {
  return {"a text holding \"" + part + "\"", [part](const Element& e) {
            return e.control().is<RichText>() && spansOf(e).find(part) != std::string::npos;
          }};
}

Finder Finder::icon(IconGlyph icon) {
  char code[16];
  // Formats the code point in at least four upper-case hex digits, e.g. 0x41 gives "U+0041".
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(icon.codePoint));
  return {std::string("the icon ") + code +
              (icon.style == text::IconStyle::outlined ? " (outlined)" : ""),
          [icon](const Element& e) {
            // Compares the whole IconGlyph, so the same code point in a different style does not
            // match.
            return e.control().is<RawIcon>() && e.control().as<RawIcon>().icon == icon;
          }};
}

Finder Finder::key(Key key) {
  return {"the key " + key.describe(),
          [key](const Element& e) { return e.control().key() == key; }};
}

bool runningAppShows(const Finder& finder) {
  // Depth-first over the tree; once inside is true, the || short-circuit skips searching the
  // remaining children.
  const std::function<bool(Element&)> found = [&](Element& e) {
    bool inside = finder.matches(e);
    e.forEachChild([&](Element& child) { inside = inside || found(child); });
    return inside;
  };
  Element* root = AppBinding::instance().view().rootElement();
  // Returns false while the view has no root element.
  return root != nullptr && found(*root);
}

}  // namespace jw::ui::testing
