/*
 * Draws one checklist entry from the parent's ChecklistItem and reports every edit back through
 * the tile's callbacks instead of changing the entry itself. The state owns the field's
 * TextController and FocusNode, which live across rebuilds. setUp seeds the controller from the
 * entry and may ask for the focus after the first frame. update copies new entry text in only when
 * it differs and the field is not focused.
 */
#include "widgets/checklist_item_tile.h"

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {
namespace {

using namespace jw::ui;

class ChecklistItemTileState final : public State<ChecklistItemTile> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const ChecklistItem& item = control().item;
    TextStyle style;
    // A done entry is struck through and drawn in the theme's hint colour.
    if (item.done) {
      style.lineThrough = true;
      style.color = theme.hint();
    }
    return Row{
        .children = {
            Checkbox{.value = item.done,
                     .onChanged =
                         [this](bool done) {
                           // Reads control() when the box is toggled, not when the row is built,
                           // so the copy starts from the latest entry.
                           control().onChanged(control().item.copyWith({.done = done}));
                         }},
            SizedBox{.width = 4},
            Expanded{.child = EditField{.controller = &_ctl,
                                        .focusNode = &_focus,
                                        .look = FieldLook::borderless,
                                        .hint = "Item",
                                        .dense = true,
                                        .action = TextAction::next,
                                        .style = style,
                                        .onChanged =
                                            [this](const std::string& text) {
                                              control().onChanged(
                                                  control().item.copyWith({.text = text}));
                                            },
                                        .onSubmitted =
                                            [this](const std::string&) {
                                              // onSubmit may be left empty, so it is tested before
                                              // the call.
                                              if (control().onSubmit) {
                                                control().onSubmit();
                                              }
                                            }}},
            IconButton{.icon = icons::close, .compact = true, .onPressed = control().onDelete},
        }};
  }

 protected:
  void setUp() override {
    _ctl.setText(control().item.text);
    if (control().autofocus) {
      // The focus request waits until after the frame and is skipped when the captured inPlace()
      // value is false.
      AppBinding::instance().afterNextFrame([this, inPlace = inPlace()] {
        if (inPlace) {
          _focus.requestFocus();
        }
      });
    }
  }

  void update(const ChecklistItemTile&) override {
    const std::string& text = control().item.text;
    // Skipping a focused field keeps a rebuild from replacing text the user is typing.
    if (text != _ctl.text() && !_focus.hasFocus()) {
      _ctl.setText(text);
    }
  }

 private:
  TextController _ctl;
  FocusNode _focus;
};

}  // namespace

std::unique_ptr<StateBase> ChecklistItemTile::createState() const {
  return std::make_unique<ChecklistItemTileState>();
}

}  // namespace jotwell
