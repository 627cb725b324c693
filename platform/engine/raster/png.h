#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/raster/bitmap.h"

namespace jw::raster {

// PNG as 8-bit RGBA (not premultiplied), for screenshots, golden images and tools.
std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);
// Any PNG; nullopt when the data is not a readable image.
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> data);

bool writePng(const Bitmap& bitmap, const std::filesystem::path& file);
std::optional<Bitmap> readPng(const std::filesystem::path& file);

}  // namespace jw::raster
