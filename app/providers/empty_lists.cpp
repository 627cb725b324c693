/*
 * Each function builds its empty list once, on first call, as a function-local static and returns
 * a reference to that same shared pointer.
 */
#include "providers/empty_lists.h"

#include <memory>
#include <vector>

namespace jotwell {

const NoteList& noNotes() {
  static const NoteList empty = std::make_shared<const std::vector<Note>>();
  return empty;
}

const FolderList& noFolders() {
  static const FolderList empty = std::make_shared<const std::vector<Folder>>();
  return empty;
}

const QuickItemList& noQuickItems() {
  static const QuickItemList empty = std::make_shared<const std::vector<QuickItem>>();
  return empty;
}

}  // namespace jotwell
