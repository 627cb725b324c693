#include "platform/toolkit/widgets/editing/text_controller.h"

#include <gtest/gtest.h>

namespace jw::ui {
namespace {

TEST(TextController, TellsListenersOfEveryChangeAndOnlyThen) {
  TextController controller("ab");
  EXPECT_EQ(controller.selection(), TextSelection::caret(2));
  int calls = 0;
  controller.addListener([&] { ++calls; });

  controller.setSelection(TextSelection::caret(2));  // unchanged
  EXPECT_EQ(calls, 0);
  controller.setSelection(TextSelection::caret(0));  // the caret alone
  EXPECT_EQ(calls, 1);
  controller.setSelection({0, 2});
  EXPECT_EQ(calls, 2);
  controller.setState({"ab", {0, 2}, TextRange{0, 1}});  // the composing range alone
  EXPECT_EQ(calls, 3);
  controller.setText("ab");  // same text, but the caret and the composing range move
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(controller.composing());
  controller.clear();
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(controller.state(), (EditingState{"", TextSelection::caret(0), std::nullopt}));
}

TEST(TextController, KeepsOffsetsOnCodePointsInsideTheText) {
  TextController controller;
  controller.setState({"\u00E9t\u00E9", {1, 40}, TextRange{3, 4}});  // é t é: 2 + 1 + 2 bytes
  EXPECT_EQ(controller.selection(), (TextSelection{0, 5}));
  EXPECT_EQ(controller.composing(), std::nullopt);  // [3, 3) once on code points: empty
  controller.setState({"\u00E9t\u00E9", {4, 4}, TextRange{1, 5}});
  EXPECT_EQ(controller.selection(), TextSelection::caret(3));
  EXPECT_EQ(controller.composing(), (TextRange{0, 5}));
}

}  // namespace
}  // namespace jw::ui
