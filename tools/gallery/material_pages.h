#pragma once

#include <filesystem>

namespace jw::gallery {

// `gallery --material <folder>`: one PNG per Material component family, in light and dark and at
// device-pixel ratios 1.0 and 1.5 (buttons-light-1.0.png, ...). Returns the process's exit code.
int writeMaterialPages(const std::filesystem::path& folder);

}  // namespace jw::gallery
