/*
 * Keeps a focus node, for FocusGroup a FocusScope, attached to the keyboard's focus tree under the
 * nearest FocusParent while the control is shown, and passes itself down as the next FocusParent.
 * The node is the control's own when it gives one, otherwise one the state owns; switching nodes
 * detaches the old one first. Each adopted node gets the control's key handler, a way to find its
 * window rectangle, and a listener reporting focus changes.
 */
#include "platform/toolkit/widgets/focus/focus.h"

#include "platform/async/event_loop.h"
#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/widgets/focus/focus_parent.h"
#include "platform/toolkit/widgets/focus/keyboard.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

// What Focus and FocusGroup share: a node attached while the control is shown.
template <class D, class Node>
class AttachedFocusState final : public State<D> {
 public:
  Control build(BuildContext&) override {
    // Descendants attach under this node, with the same keyboard.
    return Inherited<FocusParent>{.value = {node_, keyboard_}, .child = this->control().child};
  }

 protected:
  void setUp() override {
    const FocusParent* parent = this->context().template lookUp<FocusParent>();
    // Without a keyboard above nothing can be attached, so setup fails naming the location.
    if (parent == nullptr || parent->keyboard == nullptr) {
      throw ControlError("No FocusRoot is above " + this->context().location());
    }
    keyboard_ = parent->keyboard;
    parentNode_ = parent->node;
    adopt(chosenNode());
    if (this->control().autofocus) {
      // Posted now, so it runs once the frame being built has been drawn.
      async::EventLoop::current().post([this, inPlace = this->inPlace()] {
        if (inPlace && node_->attached()) {
          node_->requestFocus();
        }
      });
    }
  }

  void update(const D&) override {
    Node* chosen = chosenNode();
    // A different node is first detached with its hooks cleared, then the new one is attached.
    if (chosen != node_) {
      drop();
      adopt(chosen);
    }
    configure();
  }

  void release() override { drop(); }

 private:
  Node* chosenNode() {
    Node* given;
    // FocusGroup names its node scope and Focus names it node; the requires test picks whichever
    // member exists.
    if constexpr (requires(const D& d) { d.scope; }) {
      given = this->control().scope;
    } else {
      given = this->control().node;
    }
    return given != nullptr ? given : &own_;
  }

  void adopt(Node* node) {
    node_ = node;
    keyboard_->focus().attach(*node_, *parentNode_);
    // Cleared again in drop, so a detached node no longer reaches this state.
    node_->locate = [this] { return this->context().windowRect(); };
    // Seeded from the node's present focus, so attaching to a focused node reports nothing.
    hadFocus_ = node_->hasFocus();
    listener_ = node_->addListener([this] {
      const bool now = node_->hasFocus();
      // Only actual changes of focus reach onFocusChange; other notifications are ignored.
      if (now != hadFocus_) {
        hadFocus_ = now;
        if constexpr (requires(const D& d) { d.onFocusChange; }) {
          if (const auto& told = this->control().onFocusChange; told) {
            told(now);
          }
        }
      }
    });
    configure();
  }

  void configure() {
    const D& d = this->control();
    node_->onKey = d.onKey;
    // Only controls with canRequestFocus set these; for others the node keeps its own values.
    if constexpr (requires { d.canRequestFocus; }) {
      node_->canRequestFocus = d.canRequestFocus;
      node_->skipTraversal = d.skipTraversal;
    }
  }

  void drop() {
    if (node_ == nullptr) {
      return;
    }
    node_->removeListener(listener_);
    node_->onKey = nullptr;
    node_->locate = nullptr;
    keyboard_->focus().detach(*node_);
    node_ = nullptr;
  }

  Node own_;
  Node* node_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  FocusNode* parentNode_ = nullptr;
  ListenerId listener_ = 0;
  bool hadFocus_ = false;
};

}  // namespace

std::unique_ptr<StateBase> Focus::createState() const {
  return std::make_unique<AttachedFocusState<Focus, FocusNode>>();
}

std::unique_ptr<StateBase> FocusGroup::createState() const {
  return std::make_unique<AttachedFocusState<FocusGroup, FocusScope>>();
}

}  // namespace jw::ui
