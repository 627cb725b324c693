/*
 * Keeps one process-wide table from key to element, created on first use and shared by add, remove
 * and find.
 */
#include "platform/toolkit/widgets/global_key_registry.h"

#include <unordered_map>

namespace jw::ui {
namespace {

std::unordered_map<Key, Element*>& registry() {
  static std::unordered_map<Key, Element*> elements;
  return elements;
}

}  // namespace

void GlobalKeyRegistry::add(const Key& key, Element& element) {
  // A second add with the same key replaces the earlier element.
  registry()[key] = &element;
}

void GlobalKeyRegistry::remove(const Key& key, Element& element) {
  const auto found = registry().find(key);
  // The entry is erased only while it still names this element. An older element unmounting after
  // a newer one took the key leaves the newer entry in place.
  if (found != registry().end() && found->second == &element) {
    registry().erase(found);
  }
}

Element* GlobalKeyRegistry::find(const Key& key) {
  const auto found = registry().find(key);
  return found == registry().end() ? nullptr : found->second;
}

}  // namespace jw::ui
