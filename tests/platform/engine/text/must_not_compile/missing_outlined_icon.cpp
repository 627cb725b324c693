// Must not compile: "add_call" has no glyph in the outlined icon font.
#include "platform/engine/text/icon_names.h"

jw::text::Icon icon() {
  return jw::text::icons::add_call_outlined;
}
