/*
 * Connects a StateBase to the element that owns it: mounting links it and marks it placed before
 * setUp runs, builds and updates are forwarded to it, and release unmarks it and drops its handle
 * token before the state's own release.
 */
#include "platform/toolkit/widgets/stateful_element.h"

#include "platform/async/errors.h"

namespace jw::ui {

void StateBase::rebuild() {
  if (element_ != nullptr) {
    element_->markNeedsBuild();
  }
}

InPlace StateBase::inPlace() const {
  if (!placed_) {
    return InPlace();
  }
  if (token_ == nullptr) {
    // Made once and shared by every handle given out, until release resets it.
    token_ = std::make_shared<const int>(0);
  }
  return InPlace(token_);
}

BuildContext& StateBase::context() const {
  if (element_ == nullptr) {
    throw async::StateError("a state object used outside the tree");
  }
  return *element_;
}

StatefulElement::StatefulElement(Control control, std::unique_ptr<StateBase> state)
    : ComponentElement(std::move(control)), state_(std::move(state)) {}

void StatefulElement::onMount() {
  state_->element_ = this;
  state_->placed_ = true;
  state_->setUp();
}

Control StatefulElement::build() {
  return state_->build(*this);
}

void StatefulElement::afterUpdate(const Control& old) {
  state_->updateFrom(old);
}

void StatefulElement::dependencyChanged() {
  state_->dependenciesChanged();
  markNeedsBuild();
}

void StatefulElement::release() {
  state_->placed_ = false;
  state_->token_.reset();
  state_->release();
}

}  // namespace jw::ui
