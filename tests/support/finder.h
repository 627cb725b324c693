#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/foundation/type_name.h"
#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui::testing {

// What a test looks for on screen: a text, an icon, a key, a control type, or a test of its own.
struct Finder {
  std::string description;
  std::function<bool(const Element&)> matches;

  // A text shown whole, exactly as given (all its spans together).
  static Finder text(std::string text);
  // A text shown that holds `part`.
  static Finder textContaining(std::string part);
  static Finder icon(IconGlyph icon);
  static Finder key(Key key);
  template <class D>
  static Finder type() {
    return {"a " + typeName(typeid(D)), [](const Element& e) { return e.control().is<D>(); }};
  }
};

// Whether the application that the app binding runs shows what `finder` finds.
bool runningAppShows(const Finder& finder);

}  // namespace jw::ui::testing
