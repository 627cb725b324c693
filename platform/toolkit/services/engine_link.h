#pragma once

#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::ui {

// The engine's function table, as the module's entry received it: the one way the toolkit
// reaches the engine. One engine serves a module at a time; the link is made when the engine
// starts the application and undone when it stops. Event loop thread only.
class EngineLink {
 public:
  // Links `api` for the lifetime of this object; the previous link returns after it.
  explicit EngineLink(const JwEngineApi& api);
  EngineLink(const EngineLink&) = delete;
  EngineLink& operator=(const EngineLink&) = delete;
  ~EngineLink();

  // The linked table; throws async::StateError when no engine is linked.
  static const JwEngineApi& api();
  static JwEngine* engine() { return api().engine; }
  static bool isLinked();

 private:
  const JwEngineApi* previous_;
};

}  // namespace jw::ui
