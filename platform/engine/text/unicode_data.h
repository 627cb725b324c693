#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/text/line_break_class.h"

namespace jw::text {

// The engine's Unicode data (icudtl.dat in the data folder): line-break classes and the simple
// case mappings, each a two-stage table of 256-code-point blocks.
class UnicodeData {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is malformed.
  static UnicodeData load(const std::filesystem::path& file);
  static UnicodeData fromBytes(std::vector<std::uint8_t> bytes);

  LineBreakProperty lineBreak(char32_t codePoint) const;
  char32_t toLower(char32_t codePoint) const;
  char32_t toUpper(char32_t codePoint) const;
  // Code point by code point (simple mappings: "ß" stays "ß"); malformed UTF-8 becomes U+FFFD.
  std::string toLower(std::string_view utf8) const;
  std::string toUpper(std::string_view utf8) const;

 private:
  UnicodeData() = default;
  std::size_t caseIndex(char32_t codePoint) const;

  std::vector<std::uint16_t> breakStage1_;
  std::vector<std::uint8_t> breakBlocks_;
  std::vector<std::uint16_t> caseStage1_;
  std::vector<std::uint16_t> caseBlocks_;
  // Per case pair: lower delta, upper delta.
  std::vector<std::int32_t> caseDeltas_;
};

}  // namespace jw::text
