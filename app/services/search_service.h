#pragma once

#include <string_view>

#include "models/note.h"

namespace jotwell {

// The rule by which the search box narrows the notes list.
class SearchService {
 public:
  SearchService() = delete;

  // The notes, in their order, whose title, body, a tag or an entry's text contains the trimmed,
  // lower-cased query once lower-cased itself. A query that is blank after trimming gives the
  // given list itself.
  static NoteList filter(const NoteList& notes, std::string_view query);
};

}  // namespace jotwell
