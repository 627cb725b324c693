#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/note.h"

namespace jotwell {

// Sorts the pipeline notes: pinned first, then the most recently put on the board first.
// Every note must be on the board.
void sortPipelineNotes(std::vector<Note>& notes);

// What titleAsc compares: the title lower-cased by the Unicode mapping, as UTF-16 code units
// (so a character beyond U+FFFF, a surrogate pair, sorts before U+E000 to U+FFFF).
std::u16string titleSortKey(std::string_view title);

}  // namespace jotwell
