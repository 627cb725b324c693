/*
 * Reads the engine's Unicode table file and answers line-break and simple case lookups from it.
 * fromBytes walks the file with a little-endian Reader in a fixed order: magic and version, class
 * names, the break stage-1 index and blocks, then the case stage-1 index, blocks and delta pairs.
 * It checks every stored index before keeping it, so the later lookups index the tables without
 * bounds checks. Each lookup splits a code point into a 256-wide block number, looked up in stage
 * 1, and a position inside the block that entry names.
 */
#include "platform/engine/text/unicode_data.h"

#include <stdexcept>

#include "platform/engine/raster/file_bytes.h"
#include "platform/engine/text/utf8.h"

namespace jw::text {
namespace {

// Format version in the header; any other number is rejected.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kBlockSize = 256;
// One stage-1 entry per 256-code-point block of the whole code space: 0x110000 / 256 = 4352
// entries.
constexpr std::size_t kStage1Size = 0x110000 / kBlockSize;
// A break byte keeps its class in the low six bits and the East Asian wide flag in bit 6.
constexpr std::uint8_t kClassMask = 0x3F;
constexpr std::uint8_t kEastAsianWideFlag = 0x40;

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  // position_ never passes the size, so the subtraction cannot wrap. It throws when fewer than
  // count bytes remain.
  void need(std::size_t count) const {
    if (bytes_.size() - position_ < count) {
      throw std::runtime_error("Unicode data is truncated");
    }
  }
  // Little-endian: the bytes 01 00 00 00 read as 1.
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      v |= std::uint32_t{bytes_[position_ + i]} << (8 * i);
    }
    position_ += 4;
    return v;
  }
  std::string_view text(std::size_t length) {
    need(length);
    std::string_view v(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return v;
  }
  template <typename T>
  std::vector<T> array(std::size_t count) {
    // Each element takes at least one byte, so a count above the byte total cannot fit. Rejecting
    // it first also keeps count * sizeof(T) from overflowing.
    if (count > bytes_.size()) {
      throw std::runtime_error("Unicode data is truncated");
    }
    need(count * sizeof(T));
    std::vector<T> out(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Assembled unsigned, then cast, so the int32 deltas keep their sign: FF FF FF FF reads as
      // -1.
      std::make_unsigned_t<T> v = 0;
      for (std::size_t b = 0; b < sizeof(T); ++b) {
        v |= static_cast<std::make_unsigned_t<T>>(bytes_[position_ + b]) << (8 * b);
      }
      out[i] = static_cast<T>(v);
      position_ += sizeof(T);
    }
    return out;
  }
  bool atEnd() const { return position_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t position_ = 0;
};

// Every stage-1 entry must name one of the blocks read, so lookups never index past the block
// table.
void checkStage1(const std::vector<std::uint16_t>& stage1, std::size_t blocks) {
  for (const std::uint16_t index : stage1) {
    if (index >= blocks) {
      throw std::runtime_error("Unicode data has a block index out of range");
    }
  }
}

// The file must list the same names in the same order, separated by single spaces. A stored class
// is a number that lineBreak casts to the engine's own enum.
std::string expectedClassNames() {
  std::string names;
  for (const std::string_view name : kLineBreakClassNames) {
    if (!names.empty()) {
      names += ' ';
    }
    names += name;
  }
  return names;
}

template <typename Map>
std::string mapCodePoints(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedCodePoint d = decodeUtf8(utf8, i);
    appendUtf8(out, map(d.codePoint));
    i += d.length;
  }
  return out;
}

}  // namespace

// Read failures and format errors both come out as std::runtime_error with the file path in front.
UnicodeData UnicodeData::load(const std::filesystem::path& file) {
  std::optional<std::vector<std::uint8_t>> bytes = raster::readFileBytes(file);
  if (!bytes) {
    throw std::runtime_error("Cannot read the Unicode data file " + file.string());
  }
  try {
    return fromBytes(std::move(*bytes));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

UnicodeData UnicodeData::fromBytes(std::vector<std::uint8_t> bytes) {
  // r holds a reference to bytes, which outlives it here. The tables are copied out, so bytes can
  // go when this returns.
  Reader r(bytes);
  if (r.text(4) != "JWUD" || r.u32() != kVersion) {
    throw std::runtime_error("not a Unicode data file of this engine");
  }
  // A length-prefixed string: a u32 byte count, then the names.
  if (r.text(r.u32()) != expectedClassNames()) {
    throw std::runtime_error("Unicode data lists other line-break classes than the engine");
  }
  if (r.u32() != kStage1Size) {
    throw std::runtime_error("Unicode data has an unexpected block count");
  }
  UnicodeData data;
  data.breakStage1_ = r.array<std::uint16_t>(kStage1Size);
  // The block count follows its stage-1 table, with 256 entries per block. The stage-1 check has
  // to wait until this count is known.
  const std::size_t breakBlocks = r.u32();
  data.breakBlocks_ = r.array<std::uint8_t>(breakBlocks * kBlockSize);
  checkStage1(data.breakStage1_, breakBlocks);
  // Checked here so that lineBreak can cast the low bits to LineBreakClass without testing them.
  for (const std::uint8_t value : data.breakBlocks_) {
    if ((value & kClassMask) >= kLineBreakClassCount) {
      throw std::runtime_error("Unicode data has an unknown line-break class");
    }
  }
  data.caseStage1_ = r.array<std::uint16_t>(kStage1Size);
  const std::size_t caseBlocks = r.u32();
  data.caseBlocks_ = r.array<std::uint16_t>(caseBlocks * kBlockSize);
  checkStage1(data.caseStage1_, caseBlocks);
  const std::size_t pairs = r.u32();
  // Two int32 per pair: the lower delta, then the upper.
  data.caseDeltas_ = r.array<std::int32_t>(pairs * 2);
  // Every case block entry must name a pair, so toLower and toUpper never read past caseDeltas_.
  for (const std::uint16_t index : data.caseBlocks_) {
    if (index >= pairs) {
      throw std::runtime_error("Unicode data has a case mapping out of range");
    }
  }
  // Bytes left over mean a file of another layout, and the file is rejected.
  if (!r.atEnd()) {
    throw std::runtime_error("Unicode data has trailing bytes");
  }
  return data;
}

LineBreakProperty UnicodeData::lineBreak(char32_t codePoint) const {
  // Beyond U+10FFFF the stage-1 index would run past its 4352 entries, so such values get the
  // default property.
  if (codePoint > 0x10FFFF) {
    return {};
  }
  // Example: U+0041 lies in block 0x41 / 256 = 0, at entry 0x41 of the block that stage1[0] names.
  const std::uint8_t value =
      breakBlocks_[std::size_t{breakStage1_[codePoint / kBlockSize]} * kBlockSize +
                   codePoint % kBlockSize];
  return {static_cast<LineBreakClass>(value & kClassMask), (value & kEastAsianWideFlag) != 0};
}

// Callers check that the code point is at most U+10FFFF before calling.
std::size_t UnicodeData::caseIndex(char32_t codePoint) const {
  return caseBlocks_[std::size_t{caseStage1_[codePoint / kBlockSize]} * kBlockSize +
                     codePoint % kBlockSize];
}

char32_t UnicodeData::toLower(char32_t codePoint) const {
  if (codePoint > 0x10FFFF) {
    return codePoint;
  }
  // The delta is added in 64 bits so a negative delta cannot wrap. A pair with lower delta 32 maps
  // 0x41 to 0x61.
  return static_cast<char32_t>(static_cast<std::int64_t>(codePoint) +
                               caseDeltas_[caseIndex(codePoint) * 2]);
}

char32_t UnicodeData::toUpper(char32_t codePoint) const {
  if (codePoint > 0x10FFFF) {
    return codePoint;
  }
  return static_cast<char32_t>(static_cast<std::int64_t>(codePoint) +
                               caseDeltas_[caseIndex(codePoint) * 2 + 1]);
}

std::string UnicodeData::toLower(std::string_view utf8) const {
  return mapCodePoints(utf8, [this](char32_t c) { return toLower(c); });
}

std::string UnicodeData::toUpper(std::string_view utf8) const {
  return mapCodePoints(utf8, [this](char32_t c) { return toUpper(c); });
}

}  // namespace jw::text
