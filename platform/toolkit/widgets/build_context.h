#pragma once

#include <optional>
#include <string>
#include <typeinfo>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/foundation/type_name.h"

namespace jw::ui {

class Element;
class ProviderWatches;
class RenderNode;
class StateBase;

// A control's place in the tree, as its build and its callbacks see it: where inherited data
// (the theme, the window, the navigator) is looked up, and what is drawn there.
class BuildContext {
 public:
  // The nearest inherited value of type T above this place. The place rebuilds when it changes.
  // Throws ControlError, naming this place, when there is none.
  template <class T>
  const T& inherited() {
    const T* found = maybeInherited<T>();
    if (found == nullptr) {
      throw ControlError("No " + typeName(typeid(T)) + " is provided above " + location());
    }
    return *found;
  }
  // The same, or null when there is none.
  template <class T>
  const T* maybeInherited() {
    return static_cast<const T*>(findInherited(typeid(T), true));
  }
  // The nearest inherited value of type T without depending on it: for callbacks.
  template <class T>
  const T* lookUp() {
    return static_cast<const T*>(findInherited(typeid(T), false));
  }
  // The state object of the nearest control above whose state is an S.
  template <class S>
  S* findState() {
    return dynamic_cast<S*>(
        findStateAbove([](StateBase& s) { return dynamic_cast<S*>(&s) != nullptr; }));
  }

  // Whether this place is still in the tree.
  virtual bool isMounted() const = 0;
  // The path of controls from the root to here, for messages.
  virtual std::string location() const = 0;
  // Where this place is drawn in the window (logical pixels), once laid out.
  virtual std::optional<Rect> windowRect() const = 0;
  // What this place watches in the state container (providers/watch.h); made at first use.
  virtual ProviderWatches& providerWatches() = 0;

 protected:
  virtual ~BuildContext() = default;
  virtual const void* findInherited(const std::type_info& type, bool depend) = 0;
  virtual StateBase* findStateAbove(bool (*accepts)(StateBase&)) = 0;
};

}  // namespace jw::ui
