#pragma once

#include <functional>

#include "models/note.h"
#include "platform/async/future.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The pipeline board: five columns, one per stage in board order, each listing its notes as
// cards. Dragging a card onto another column writes the note's new stage; the card moves when
// the notes stream delivers the change. Columns are (W - 72) / 5 wide for a board W wide, but
// never narrower than 200: below a board of 1072 the row of columns scrolls sideways.
// Event loop thread; watches notesStreamProvider and pipelineByStageProvider.
struct PipelineBoard {
  jw::ui::Key key{};
  // Opens the note; given the build context of the list that holds its card.
  std::function<void(jw::ui::BuildContext&, Note)> onOpen{};
  // Takes the note off the board.
  std::function<jw::async::Future<void>(Note)> onTogglePipeline{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;

  // Writes `stage` as the note's stage, unless it is the note's stage already. Failures of the
  // write are the caller's.
  static jw::async::Future<void> _moveTo(jw::state::RootScope* scope, Note note,
                                         PipelineStage stage);
};

}  // namespace jotwell
