/*
 * Tests FocusManager on a small hand-built focus tree, with no widgets involved. Tree owns every
 * node in a map keyed by name and attaches each one to the manager as it is made, so a test can
 * fetch nodes, move the focus and destroy nodes by name. Each test drives the manager through
 * tabs(), dispatchKey() or node calls, then reads the result back through focused(). That name
 * lookup means the checks never compare raw pointers.
 */
#include "platform/toolkit/widgets/focus/focus_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jw::ui {
namespace {

// A focus tree whose nodes have names and places on screen.
class Tree {
 public:
  // The locate callback always reports the fixed rect given here, and the reading-order checks
  // depend on it.
  FocusNode& add(const std::string& name, FocusNode& parent, Rect rect) {
    auto node = std::make_unique<FocusNode>();
    node->locate = [rect] { return std::optional<Rect>(rect); };
    return put(name, std::move(node), parent);
  }
  // The reference is taken before the unique_ptr moves into the map, which is fine because the map
  // holds the pointer and the object never moves.
  FocusScope& scope(const std::string& name, FocusNode& parent) {
    auto node = std::make_unique<FocusScope>();
    auto& scope = *node;
    put(name, std::move(node), parent);
    return scope;
  }
  // The map iterates in name order and the first node with primary focus wins. With none, it
  // reports "root" when the manager's root holds the focus, and "?" for anything else.
  std::string focused() const {
    for (const auto& [name, node] : nodes_) {
      if (node->hasPrimaryFocus()) {
        return name;
      }
    }
    return manager.primaryFocus() == &manager.root() ? "root" : "?";
  }
  // Only key-down events are sent, and Shift is the only modifier when going backwards.
  std::vector<std::string> tabs(int count, bool backwards = false) {
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) {
      manager.dispatchKey(KeyEvent{
          .action = KeyAction::down, .key = keys::tab, .modifiers = backwards ? kShift : 0u});
      order.push_back(focused());
    }
    return order;
  }
  FocusNode& operator[](const std::string& name) { return *nodes_.at(name); }
  // Erasing frees the node, which lets tests see what the manager does when a focused node or
  // scope is destroyed. An unknown name erases nothing.
  void destroy(const std::string& name) { nodes_.erase(name); }

  // Declared before nodes_, so it is destroyed after them and every node goes while the manager
  // still exists.
  FocusManager manager;

 private:
  // A name already in the map is replaced, and its old node is freed.
  FocusNode& put(const std::string& name, std::unique_ptr<FocusNode> node, FocusNode& parent) {
    manager.attach(*node, parent);
    return *(nodes_[name] = std::move(node));
  }
  std::map<std::string, std::unique_ptr<FocusNode>> nodes_;
};

// Expected order: email (top 10) and help (top 12) form one row read left to right, then password,
// then submit. hidden, skipped and disabled are never stops, and Tab wraps inside page without
// reaching dialog.
TEST(FocusManager, TabFollowsReadingOrderWithinTheScope) {
  Tree t;
  FocusScope& page = t.scope("page", t.manager.root());
  // Added out of order; "email" and "help" share a row although their tops differ.
  t.add("password", page, {10, 60, 200, 90});
  t.add("help", page, {220, 12, 260, 32});
  t.add("email", page, {10, 10, 200, 40});
  FocusNode& hidden = t.add("hidden", page, {});
  hidden.locate = [] { return std::optional<Rect>(); };  // not laid out
  t.add("skipped", page, {10, 100, 200, 130}).skipTraversal = true;
  t.add("disabled", page, {10, 140, 200, 170}).canRequestFocus = false;
  t.add("submit", page, {10, 180, 100, 210});
  FocusScope& dialog = t.scope("dialog", t.manager.root());
  t.add("dialog field", dialog, {0, 0, 50, 20});

  // The page itself takes the focus, so the first Tab lands on its first stop, email.
  page.requestFocus();
  EXPECT_EQ(t.tabs(5), (std::vector<std::string>{"email", "help", "password", "submit", "email"}));
  // Backwards from email wraps to submit, then moves on to password.
  EXPECT_EQ(t.tabs(2, true), (std::vector<std::string>{"submit", "password"}));
  EXPECT_TRUE(t.manager.showsFocusHighlight());
  t.manager.notePointerPress();
  EXPECT_FALSE(t.manager.showsFocusHighlight());

  // dialog has a single stop, so Tab keeps returning to it.
  t["dialog field"].requestFocus();
  EXPECT_EQ(t.tabs(2), (std::vector<std::string>{"dialog field", "dialog field"}));
  // A scope asked for the focus gives it back to the node that had it last.
  page.requestFocus();
  EXPECT_EQ(t.focused(), "password");
  // A node that cannot request focus leaves password focused.
  t["disabled"].requestFocus();
  EXPECT_EQ(t.focused(), "password");
}

TEST(FocusManager, KeysGoToThePrimaryFocusThenOutwards) {
  Tree t;
  FocusScope& page = t.scope("page", t.manager.root());
  FocusNode& holder = t.add("holder", page, {});
  FocusNode& field = t.add("field", holder, {0, 0, 10, 10});
  std::string log;
  // Builds a key callback that logs its name and returns handled or ignored according to takes.
  const auto handler = [&log](std::string name, bool takes) {
    return [&log, name, takes](const KeyEvent&) {
      log += name + ";";
      return takes ? KeyResult::handled : KeyResult::ignored;
    };
  };
  field.onKey = handler("field", false);
  holder.onKey = handler("holder", true);
  page.onKey = handler("page", true);
  field.requestFocus();
  EXPECT_EQ(t.manager.dispatchKey(KeyEvent{
                .action = KeyAction::down, .key = keys::letter('n'), .modifiers = kControl}),
            KeyResult::handled);
  // The field ignores the key and the holder handles it, so the page never hears it.
  EXPECT_EQ(log, "field;holder;");
  EXPECT_TRUE(holder.hasFocus());
  EXPECT_FALSE(holder.hasPrimaryFocus());

  // With nothing focused inside the page, its own handler still hears keys.
  holder.onKey = nullptr;
  page.onKey = nullptr;
  // Unfocusing hands the primary focus to the enclosing scope.
  field.unfocus();
  EXPECT_EQ(t.focused(), "page");
  // With every handler cleared, nothing on the chain takes the key.
  EXPECT_EQ(t.manager.dispatchKey(
                KeyEvent{.action = KeyAction::down, .key = keys::escape, .modifiers = 0}),
            KeyResult::ignored);
}

TEST(FocusManager, RemovingTheFocusedNodeHandsTheFocusToItsScope) {
  Tree t;
  FocusScope& page = t.scope("page", t.manager.root());
  FocusNode& row = t.add("row", page, {0, 0, 100, 20});
  FocusNode& field = t.add("field", row, {0, 0, 50, 20});
  int rowChanges = 0;
  int pageChanges = 0;
  // Both listeners count focus changes, and each fires once when field takes the focus.
  row.addListener([&] { ++rowChanges; });
  page.addListener([&] { ++pageChanges; });
  field.requestFocus();
  EXPECT_EQ(rowChanges, 1);
  EXPECT_EQ(pageChanges, 1);
  EXPECT_TRUE(row.hasFocus());
  EXPECT_EQ(page.lastFocused(), &field);

  t.manager.detach(row);  // the row leaves the screen with its field
  EXPECT_EQ(t.focused(), "page");
  EXPECT_FALSE(field.attached());
  EXPECT_FALSE(field.hasFocus());
  EXPECT_EQ(pageChanges, 1);  // the page held the focus throughout
  // Detaching cleared the page's memory of field.
  EXPECT_EQ(page.lastFocused(), nullptr);
  field.requestFocus();  // detached: asks for nothing
  EXPECT_EQ(t.focused(), "page");

  FocusNode& other = t.add("other", page, {0, 30, 50, 50});
  other.requestFocus();
  t.destroy("other");  // a state released with its node
  EXPECT_EQ(t.focused(), "page");
  // Destroying the scope that holds the focus returns it to the manager's root.
  t.destroy("page");
  EXPECT_EQ(t.focused(), "root");
}

}  // namespace
}  // namespace jw::ui
