#pragma once

#include <memory>

#include "platform/toolkit/widgets/component_element.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Shows a control that keeps a state object: D has `createState() const`, giving a
// `std::unique_ptr` to a State<D>.
class StatefulElement final : public ComponentElement {
 public:
  StatefulElement(Control control, std::unique_ptr<StateBase> state);

  StateBase& state() const { return *state_; }
  void dependencyChanged() override;

 protected:
  Control build() override;
  void onMount() override;
  void afterUpdate(const Control& old) override;
  void release() override;
  StateBase* ownState() override { return state_.get(); }

 private:
  std::unique_ptr<StateBase> state_;
};

template <class D>
const D& State<D>::control() const {
  return static_cast<const Element&>(context()).control().template as<D>();
}

}  // namespace jw::ui
