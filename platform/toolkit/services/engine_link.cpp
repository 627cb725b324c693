/*
 * Keeps the linked table in one module-wide pointer, which api() and isLinked() read.
 */
#include "platform/toolkit/services/engine_link.h"

#include "platform/async/errors.h"

namespace jw::ui {
namespace {
const JwEngineApi* linked = nullptr;
}

// Saves the link it replaces, so links made inside one another come undone in reverse order.
EngineLink::EngineLink(const JwEngineApi& api) : previous_(linked) {
  linked = &api;
}

EngineLink::~EngineLink() {
  linked = previous_;
}

const JwEngineApi& EngineLink::api() {
  if (linked == nullptr) {
    throw async::StateError("no engine is linked to the toolkit");
  }
  return *linked;
}

bool EngineLink::isLinked() {
  return linked != nullptr;
}

}  // namespace jw::ui
