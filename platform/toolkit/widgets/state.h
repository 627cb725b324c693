#pragma once

#include <memory>

#include "platform/toolkit/foundation/in_place.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

class StatefulElement;

// What a stateful control remembers while it stays in place: controllers, focus nodes, flags.
// The toolkit makes it once, when the control is first shown (setUp), tells it of each new
// description of the control (update), builds it whenever it asks (rebuild) or an inherited
// value it uses changes, and releases it when the control leaves the tree (release). Event
// loop thread only.
class StateBase {
 public:
  StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;
  virtual ~StateBase() = default;

  virtual Control build(BuildContext& context) = 0;

  // Builds the control again in the next frame.
  void rebuild();
  // True from set-up until release.
  bool stillInPlace() const { return placed_; }
  // A handle that stays valid after this object is gone: for asynchronous work.
  InPlace inPlace() const;
  BuildContext& context() const;

 protected:
  virtual void setUp() {}
  // An inherited value used by the last build changed; a build follows.
  virtual void dependenciesChanged() {}
  virtual void release() {}

 private:
  friend class StatefulElement;
  virtual void updateFrom(const Control& old) = 0;

  StatefulElement* element_ = nullptr;
  bool placed_ = false;
  // Made when a handle is first asked for: most states never hand one out.
  mutable std::shared_ptr<const int> token_;
};

// The state of a control of type D: `class _EditorScreenState : public State<EditorScreen>`.
template <class D>
class State : public StateBase {
 public:
  // The control's present description.
  const D& control() const;

 protected:
  // A new description replaced `old`; a build follows.
  virtual void update(const D& old) { (void)old; }

 private:
  void updateFrom(const Control& old) final { update(old.as<D>()); }
};

}  // namespace jw::ui
