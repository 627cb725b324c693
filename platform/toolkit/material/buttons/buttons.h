#pragma once

#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Material's common buttons: a label, a leading icon, or both (the icon may be any small
// control: the `add` icon, or a progress ring while busy). Without `onPressed` a button is
// disabled and drawn faint. 40 high, fully rounded, label in the label-large style.

// The button of a screen's main action: primary container, on-primary content.
struct FilledButton {
  Key key{};
  std::string label{};
  Control icon{};
  Callback onPressed{};

  Control build(BuildContext& context) const;
};

// A button of weight between filled and text: secondary container, on-secondary-container content.
struct TonalButton {
  Key key{};
  std::string label{};
  Control icon{};
  Callback onPressed{};

  Control build(BuildContext& context) const;
};

// The quiet button of dialogs and lesser actions: no container, primary content.
struct TextButton {
  Key key{};
  std::string label{};
  Control icon{};
  Callback onPressed{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
