#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace jw::os {

// Replaces the content of `file` with `bytes` in one step: they go to a temporary file beside
// it, are flushed to the disk, and that file then takes the old one's place, so that a crash or
// a full disk leaves the old content or the new, never a part of either. The folder must exist.
// Throws std::system_error when any step fails (writing, flushing, closing, replacing); the old
// file is then as it was and the temporary file is gone.
void replaceFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace jw::os
