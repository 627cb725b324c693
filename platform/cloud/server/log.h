#pragma once

#include <string>

namespace jw::cloud::server {

enum class LogLevel { info, warning, error };

// Lines below the level are dropped. Set once at start-up.
void setLogLevel(LogLevel level);
// One line on standard error: time, level, text. Thread-safe. Callers never pass a password or
// a token.
void logLine(LogLevel level, const std::string& text);

}  // namespace jw::cloud::server
