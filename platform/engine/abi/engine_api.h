#pragma once

#include <vector>

#include "platform/engine/abi/engine.h"
#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::engine {

// The C function table of one engine. The engine must outlive the table, and the table the
// application that uses it. No exception crosses into the application: failures become result
// codes.
class EngineApiTable {
 public:
  explicit EngineApiTable(Engine& engine);
  EngineApiTable(const EngineApiTable&) = delete;
  EngineApiTable& operator=(const EngineApiTable&) = delete;

  const JwEngineApi& api() const { return api_; }

 private:
  std::vector<const char*> arguments_;
  JwEngineApi api_{};
};

}  // namespace jw::engine
