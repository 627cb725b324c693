/*
 * Builds the folder filter chips from the folder stream and the chosen folder id, and writes a tap
 * back to the filter provider through the root scope. Loading, failure and an empty list each
 * return before any chip is made.
 */
#include "widgets/folder_filter_bar.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/folders_provider.h"
#include "providers/notes_provider.h"

namespace jotwell {

using namespace jw::ui;

namespace {

constexpr double kBarHeight = 44;

}  // namespace

Control FolderFilterBar::build(BuildContext& context) const {
  const auto folders = watch(context, foldersStreamProvider);
  const std::optional<std::string> choice = watch(context, folderFilterProvider);
  if (folders.isLoading()) {
    // A blank strip of the bar's height keeps the list below from shifting when the chips arrive.
    return SizedBox{.height = kBarHeight};
  }
  if (folders.hasError() || (*folders.valueOrNull())->empty()) {
    return SizedBox{.width = 0, .height = 0};
  }
  jw::state::RootScope* scope = &scopeOf(context);
  // Makes a chip callback that ignores the chip's bool and stores the captured id. The scope is
  // held as a pointer because the callback runs after the build.
  auto choose = [scope](std::optional<std::string> folderId) {
    return [scope, folderId = std::move(folderId)](bool) {
      scope->set(folderFilterProvider, folderId);
    };
  };
  std::vector<Control> chips{
      ChoiceChip{.label = "All", .selected = !choice.has_value(), .onSelected = choose({})}};
  for (const Folder& folder : **folders.valueOrNull()) {
    // The optional compares equal only when a folder is chosen and it is this one; that chip's
    // callback then carries none.
    const bool chosen = choice == folder.id;
    chips.push_back(
        ChoiceChip{.label = folder.name,
                   .selected = chosen,
                   .onSelected = choose(chosen ? std::nullopt : std::optional(folder.id))});
  }
  return SizedBox{
      .height = kBarHeight,
      .child = ScrollView{.axis = Axis::horizontal,
                          .scrollbar = false,
                          .child = Padding{.padding = EdgeInsets::symmetric(12, 6),
                                           .child = Row{.mainAxisSize = MainAxisSize::min,
                                                        .spacing = 8,
                                                        .children = std::move(chips)}}},
  };
}

}  // namespace jotwell
