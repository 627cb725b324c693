#pragma once

#include "platform/toolkit/foundation/key.h"

namespace jw::ui {

class Element;

// Which element shows the control of each global key now. Event loop thread only.
class GlobalKeyRegistry {
 public:
  // The latest element mounted with a key is the one found.
  static void add(const Key& key, Element& element);
  static void remove(const Key& key, Element& element);
  static Element* find(const Key& key);
};

}  // namespace jw::ui
