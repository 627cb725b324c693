// Compiles: the control for the two sources beside it, so their failure is the names' doing.
#include "platform/engine/text/icon_names.h"

jw::text::Icon regular() {
  return jw::text::icons::add_call;
}
jw::text::Icon outlined() {
  return jw::text::icons::push_pin_outlined;
}
