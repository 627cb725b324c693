// Must not compile: there is no Material icon of this name.
#include "platform/engine/text/icon_names.h"

jw::text::Icon icon() {
  return jw::text::icons::no_such_icon;
}
