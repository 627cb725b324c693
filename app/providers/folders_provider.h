#pragma once

#include "models/folder.h"
#include "platform/state/stream_provider.h"

namespace jotwell {

// The signed-in user's folders in the order of their names, followed live; one constant empty
// list while nobody is signed in. Restarts at every change of the sign-in state.
extern const jw::state::StreamProvider<FolderList> foldersStreamProvider;

}  // namespace jotwell
