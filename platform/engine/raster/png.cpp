/*
 * Converts between Bitmap's premultiplied pixels and PNG bytes through stb_image. Encoding
 * unpremultiplies into a packed RGBA buffer and lets stb's writer stream into a vector through
 * appendBytes. Decoding asks stb for four channels and premultiplies each pixel. The file
 * functions only add whole-file reading and writing around these two, with an empty vector or
 * nullopt signalling failure.
 */
#include "platform/engine/raster/png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <fstream>
#include <memory>

#include "platform/engine/raster/file_bytes.h"

namespace jw::raster {
namespace {

// stb's writer may call this several times; each chunk is appended, so the vector gathers the
// whole file in order.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Bitmap& bitmap) {
  // Four bytes per pixel with rows packed without padding, which is why the stride passed below is
  // width * 4.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bitmap.width()) * bitmap.height() * 4);
  std::size_t i = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const Color c = unpremultiply(bitmap.pixel(x, y));
      rgba[i++] = c.red();
      rgba[i++] = c.green();
      rgba[i++] = c.blue();
      rgba[i++] = c.alpha();
    }
  }
  std::vector<std::uint8_t> png;
  // An empty bitmap gives no bytes, which writePng() treats as failure.
  if (bitmap.isEmpty()) {
    return png;
  }
  stbi_write_png_to_func(appendBytes, &png, bitmap.width(), bitmap.height(), 4, rgba.data(),
                         bitmap.width() * 4);
  return png;
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> data) {
  // stb takes the length as an int, so longer input is refused before the cast.
  if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // Requesting 4 channels gives RGBA whatever the source format; the deleter frees through stb.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels,
                            4),
      stbi_image_free);
  if (!pixels) {
    return std::nullopt;
  }
  Bitmap bitmap(width, height);
  const stbi_uc* p = pixels.get();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      // stb gives R, G, B, A in that order, while fromArgb takes alpha first.
      bitmap.setPixel(x, y, premultiply(Color::fromArgb(p[3], p[0], p[1], p[2])));
    }
  }
  return bitmap;
}

bool writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> png = encodePng(bitmap);
  if (png.empty()) {
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Reports success as the stream's state after flushing, which covers both opening and writing.
  return static_cast<bool>(out.flush());
}

std::optional<Bitmap> readPng(const std::filesystem::path& file) {
  const std::optional<std::vector<std::uint8_t>> data = readFileBytes(file);
  if (!data) {
    return std::nullopt;
  }
  return decodePng(*data);
}

}  // namespace jw::raster
