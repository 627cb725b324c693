#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>

#include "platform/toolkit/widgets/focus/intent.h"

namespace jw::ui {

// What to do for each kind of intent: one action per intent type.
class ActionMap {
 public:
  // Registers the action run for intents of type I (replacing an earlier one).
  template <class I>
  ActionMap& on(std::function<void(const I&)> action) {
    actions_[std::type_index(typeid(I))] = [action = std::move(action)](const Intent& intent) {
      action(static_cast<const I&>(intent));
    };
    return *this;
  }

  bool handles(const Intent& intent) const { return actions_.contains(typeid(intent)); }
  // Runs the action for the intent's exact type; false when there is none.
  bool invoke(const Intent& intent) const;

 private:
  std::unordered_map<std::type_index, std::function<void(const Intent&)>> actions_;
};

}  // namespace jw::ui
