#pragma once

#include "models/note.h"
#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The summary card of one note: its kind, title, pin and reminder marks, the button that puts
// it on the pipeline board or takes it off, a short preview of its content, its tags and the
// time of its last change. It keeps no state and calls no service: a tap anywhere but on the
// pipeline button runs `onOpen`; the pipeline button runs `onTogglePipeline` only.
struct NoteCard {
  jw::ui::Key key{};
  Note note;
  jw::ui::Callback onOpen{};
  jw::ui::Callback onTogglePipeline{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
