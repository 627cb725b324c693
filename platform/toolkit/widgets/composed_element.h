#pragma once

#include "platform/toolkit/widgets/component_element.h"

namespace jw::ui {

// Shows a control that describes itself in terms of others: D has
// `Control build(BuildContext&) const`.
template <class D>
class ComposedElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;

 protected:
  Control build() override { return control().as<D>().build(*this); }
};

}  // namespace jw::ui
