/*
 * Tests ShortcutMap and ActionMap together. ShortcutMap turns a key event into a shared Intent, or
 * null when no combination matches. ActionMap runs the callback registered for that intent's type,
 * and invoke reports whether any callback ran. The second half chains the two, feeding each
 * looked-up intent into invoke.
 */
#include "platform/toolkit/widgets/focus/shortcut_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/toolkit/widgets/focus/action_map.h"

namespace jw::ui {
namespace {

// Carries a payload that its callback reads, so the test can tell which entry fired.
struct NewNote final : Intent {
  explicit NewNote(std::string type) : type(std::move(type)) {}
  std::string type;
};
struct FocusSearch final : Intent {};

TEST(ShortcutMap, ControlLetterFiresOnlyWithControlAloneHeld) {
  // Mapped as 'N', yet the checks below press 'n' and expect "new note". Letters therefore match
  // regardless of case.
  const ShortcutMap map{
      {KeyCombination::control(keys::letter('N')), std::make_shared<NewNote>("note")},
      {KeyCombination::control(keys::letter('l')), std::make_shared<NewNote>("checklist")},
      {KeyCombination::control(keys::letter('f')), std::make_shared<FocusSearch>()},
  };
  // Only Control alone fires. A missing Control, or any extra Shift, Alt or Meta, gives no intent.
  const struct {
    std::uint32_t modifiers;
    bool fires;
  } cases[] = {
      {kControl, true},
      {0, false},
      {kShift, false},
      {kControl | kShift, false},
      {kControl | kAlt, false},
      {kControl | kMeta, false},
      {kAlt, false},
      {kMeta, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.intentFor(KeyEvent{
                  .action = KeyAction::down, .key = keys::letter('n'), .modifiers = c.modifiers}) !=
                  nullptr,
              c.fires)
        << c.modifiers;
  }
  // Only key-down matches, so a repeat or a release returns null.
  EXPECT_EQ(map.intentFor(KeyEvent{
                .action = KeyAction::repeat, .key = keys::letter('n'), .modifiers = kControl}),
            nullptr);
  EXPECT_EQ(map.intentFor(
                KeyEvent{.action = KeyAction::up, .key = keys::letter('n'), .modifiers = kControl}),
            nullptr);
  EXPECT_EQ(map.intentFor(KeyEvent{
                .action = KeyAction::down, .key = keys::letter('m'), .modifiers = kControl}),
            nullptr);

  ActionMap actions;
  std::string ran;
  actions.on<NewNote>([&](const NewNote& intent) { ran += "new " + intent.type + ";"; });
  actions.on<FocusSearch>([&](const FocusSearch&) { ran += "search;"; });
  // Each letter is mapped, so the dereferenced pointer is never null here.
  for (const char letter : {'l', 'f', 'n'}) {
    EXPECT_TRUE(actions.invoke(*map.intentFor(
        KeyEvent{.action = KeyAction::down, .key = keys::letter(letter), .modifiers = kControl})));
  }
  // The log follows the order of the presses, not the order of the map.
  EXPECT_EQ(ran, "new checklist;search;new note;");
  // An empty ActionMap has no callback for the intent, so invoke returns false.
  EXPECT_FALSE(ActionMap().invoke(FocusSearch()));
}

}  // namespace
}  // namespace jw::ui
