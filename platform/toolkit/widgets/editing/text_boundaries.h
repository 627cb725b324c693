#pragma once

#include <cstddef>
#include <string_view>

#include "platform/toolkit/widgets/editing/text_range.h"

namespace jw::ui::text_boundaries {

// Boundaries of user-perceived characters (extended grapheme clusters) and of words, by the
// Unicode text segmentation rules. Offsets are UTF-8 byte offsets; an offset inside a code
// point counts as the code point's start. Work is bounded by the line around the offset.

// The first cluster boundary after `offset`; the text's size at its end.
std::size_t nextGrapheme(std::string_view text, std::size_t offset);
// The last cluster boundary before `offset`; 0 at the start.
std::size_t previousGrapheme(std::string_view text, std::size_t offset);
std::size_t graphemeCount(std::string_view text);
// The longest prefix of `text` holding at most `count` clusters.
std::size_t graphemePrefix(std::string_view text, std::size_t count);

// The first word boundary after `offset` (the text's size at its end) and the last before it.
std::size_t nextWordBoundary(std::string_view text, std::size_t offset);
std::size_t previousWordBoundary(std::string_view text, std::size_t offset);
// The word, run of blanks or single punctuation mark that holds the character at `offset`
// (at the very end: the one before it).
TextRange wordAt(std::string_view text, std::size_t offset);
// Where a move by word lands: the start of the next (previous) piece that is not blanks, or
// the end (start) of the text. Line breaks count as blanks.
std::size_t nextWordStart(std::string_view text, std::size_t offset);
std::size_t previousWordStart(std::string_view text, std::size_t offset);

}  // namespace jw::ui::text_boundaries
