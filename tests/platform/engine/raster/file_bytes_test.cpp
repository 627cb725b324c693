/*
 * Writes empty, binary and 3 MiB files into a fresh temporary folder. It checks that readFileBytes
 * returns exactly the stored bytes, and nullopt for a missing path or for a folder.
 */
#include "platform/engine/raster/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace jw::raster {
namespace {

TEST(FileBytesTest, ReadsEveryByteAsStoredAndNothingForAFileThatIsNotThere) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("jw-file-bytes-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Line ends and a Ctrl+Z stay as they are on Windows too; a big file comes whole.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"binary", {0x00, 0xFF, '\r', '\n', 0x1A, '\n', 0x80}},
      {"large", std::vector<std::uint8_t>(3 << 20, 0xA5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / c.name;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is read.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_EQ(readFileBytes(file), c.bytes);
  }
  EXPECT_EQ(readFileBytes(folder / "missing"), std::nullopt);
  EXPECT_EQ(readFileBytes(folder), std::nullopt) << "a folder is no file";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace jw::raster
