#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/text/line_break_class.h"

namespace jw::text {

enum class BreakOpportunity : std::uint8_t { none, allowed, mandatory };

// Break opportunities of the Unicode line breaking algorithm (UAX #14, with the numeric tailoring
// of its example 7) over a text given as the line-break properties of its code points. The
// result has one entry per code point boundary: [i] is the opportunity before code point i, so
// [0] is none and [size] (the end of the text) is mandatory for a non-empty text.
std::vector<BreakOpportunity> findLineBreaks(std::span<const LineBreakProperty> text);

}  // namespace jw::text
