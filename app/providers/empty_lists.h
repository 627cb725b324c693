#pragma once

#include "models/folder.h"
#include "models/note.h"
#include "models/quick_item.h"

namespace jotwell {

// The one empty list of each kind that providers hand out while they have nothing to show. Its
// type makes it unmodifiable; a consumer that needs a changed list makes a copy.
const NoteList& noNotes();
const FolderList& noFolders();
const QuickItemList& noQuickItems();

}  // namespace jotwell
