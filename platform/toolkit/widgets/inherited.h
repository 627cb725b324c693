#pragma once

#include <concepts>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/inherited_element.h"

namespace jw::ui {

// Makes `value` available to everything in `child` that asks for a T with
// `context.inherited<T>()`: `Inherited<Theme>{.value = theme, .child = HomeScreen{}}`. A new
// value that compares unequal (or any new value, for types without ==) rebuilds the askers.
template <class T>
struct Inherited {
  Key key{};
  T value{};
  Control child{};

  class ElementType final : public InheritedElement {
   public:
    using InheritedElement::InheritedElement;
    const std::type_info& valueType() const override { return typeid(T); }
    const void* value() const override { return &control().template as<Inherited>().value; }

   protected:
    Control build() override { return control().template as<Inherited>().child; }
    bool changedFrom(const Control& old) const override {
      const T& before = old.as<Inherited>().value;
      const T& now = control().template as<Inherited>().value;
      if constexpr (std::equality_comparable<T>) {
        return !(before == now);
      } else {
        return &before != &now;
      }
    }
  };
};

}  // namespace jw::ui
