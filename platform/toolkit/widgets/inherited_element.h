#pragma once

#include <typeinfo>
#include <vector>

#include "platform/toolkit/widgets/component_element.h"

namespace jw::ui {

// Provides a value to every place below it that asks for its type; when a new description
// carries a different value, exactly the places that asked rebuild.
class InheritedElement : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;

  virtual const std::type_info& valueType() const = 0;
  virtual const void* value() const = 0;
  void addDependent(Element& element) { dependents_.push_back(&element); }
  void removeDependent(Element& element);
  std::size_t dependentCount() const { return dependents_.size(); }

 protected:
  // Whether the value differs from the one `old` carried.
  virtual bool changedFrom(const Control& old) const = 0;
  void afterUpdate(const Control& old) override;
  void release() override;
  InheritedElement* asInherited() override { return this; }

 private:
  std::vector<Element*> dependents_;
};

}  // namespace jw::ui
