#pragma once

#include <stdexcept>
#include <string>

namespace jw::engine {

// The application module could not be loaded or started: what() says why, e.g.
// "module not found: data/app.so" or "entry not found: jw_app_main".
class ModuleError : public std::runtime_error {
 public:
  explicit ModuleError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace jw::engine
