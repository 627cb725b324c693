#include "platform/toolkit/widgets/inherited_element.h"

#include <algorithm>

namespace jw::ui {

void InheritedElement::removeDependent(Element& element) {
  std::erase(dependents_, &element);
}

void InheritedElement::afterUpdate(const Control& old) {
  if (!changedFrom(old)) {
    return;
  }
  // A copy: a dependent may stop depending while it is told.
  const std::vector<Element*> told = dependents_;
  for (Element* dependent : told) {
    dependent->dependencyChanged();
  }
}

void InheritedElement::release() {
  for (Element* dependent : dependents_) {
    std::erase(dependent->dependencies_, this);
  }
  dependents_.clear();
}

}  // namespace jw::ui
