/*
 * Narrows a note list to the notes whose texts contain a query, testing every note with one
 * LowerCaseFinder so that its lowering buffer is reused from note to note.
 */
#include "services/search_service.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "text/lower_case.h"
#include "text/lower_case_finder.h"
#include "text/trim.h"

namespace jotwell {
namespace {

// Short-circuits: the body, the tags and the entries are searched only when the text before them
// misses.
bool matches(const Note& note, LowerCaseFinder& finder) {
  const auto found = [&finder](std::string_view text) { return finder.foundIn(text); };
  return found(note.title()) || found(note.body()) ||
         std::any_of(note.tags().begin(), note.tags().end(), found) ||
         std::any_of(note.items().begin(), note.items().end(),
                     [&found](const ChecklistItem& item) { return found(item.text); });
}

}  // namespace

NoteList SearchService::filter(const NoteList& notes, std::string_view query) {
  std::string lowered = toLowerCase(trim(query));
  if (lowered.empty()) {
    return notes;
  }
  // One finder serves the whole list; it cannot be copied, so matches takes it by reference.
  LowerCaseFinder finder(std::move(lowered));
  auto found = std::make_shared<std::vector<Note>>();
  for (const Note& note : *notes) {
    if (matches(note, finder)) {
      found->push_back(note);
    }
  }
  return found;
}

}  // namespace jotwell
