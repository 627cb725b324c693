#pragma once

#include <concepts>
#include <memory>

#include "platform/toolkit/widgets/composed_element.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/render_element.h"
#include "platform/toolkit/widgets/stateful_element.h"

namespace jw::ui {

// The element for a description type D, chosen by what D offers:
//   `using ElementType = ...`                 an element class of its own (lazy lists, ...);
//   `using Node = RenderX` + `updateNode`     a render element;
//   `createState() const`                     a stateful element;
//   `Control build(BuildContext&) const`      a composed element.
template <class D>
std::unique_ptr<Element> makeElement(const Control& control) {
  if constexpr (requires { typename D::ElementType; }) {
    return std::make_unique<typename D::ElementType>(control);
  } else if constexpr (requires { typename D::Node; }) {
    return std::make_unique<RenderElementOf<D>>(control);
  } else if constexpr (requires(const D& d) { d.createState(); }) {
    return std::make_unique<StatefulElement>(control, control.as<D>().createState());
  } else {
    static_assert(
        requires(const D& d, BuildContext& context) {
          { d.build(context) } -> std::convertible_to<Control>;
        },
        "a control type needs build(BuildContext&) const, createState() const or a Node type");
    return std::make_unique<ComposedElement<D>>(control);
  }
}

}  // namespace jw::ui
