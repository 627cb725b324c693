#pragma once

#include <filesystem>

namespace jw::os {

// The full path of the running program's executable. Throws std::runtime_error when the system
// cannot tell.
std::filesystem::path executablePath();

}  // namespace jw::os
