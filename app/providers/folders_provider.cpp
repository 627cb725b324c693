/*
 * Provides the folders as a stream that follows the sign-in state and the notes service.
 */
#include "providers/folders_provider.h"

#include <memory>
#include <vector>

#include "providers/auth_provider.h"
#include "providers/empty_lists.h"
#include "providers/notes_provider.h"

namespace jotwell {

const jw::state::StreamProvider<FolderList> foldersStreamProvider(
    [](jw::state::Ref& ref) -> jw::async::Stream<FolderList> {
      if (!knownUser(ref.watch(authStateProvider))) {
        return jw::async::Stream<FolderList>::fromValue(noFolders());
      }
      return ref.watch(notesServiceProvider)
          ->foldersStream()
          .map([](const std::vector<Folder>& folders) {
            // Each delivered vector is copied into a new shared list, so earlier lists stay
            // unchanged.
            return FolderList(std::make_shared<const std::vector<Folder>>(folders));
          });
    });

}  // namespace jotwell
