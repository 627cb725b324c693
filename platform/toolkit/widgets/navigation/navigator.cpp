#include "platform/toolkit/widgets/navigation/navigator.h"

#include <algorithm>
#include <vector>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/widgets/basic/decorated_box.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/navigation/offstage.h"
#include "platform/toolkit/widgets/navigation/page_link.h"
#include "platform/toolkit/widgets/navigation/pop_guard.h"

namespace jw::ui {
namespace {

struct NavigatorLink {
  NavigatorController* navigator = nullptr;
  friend bool operator==(const NavigatorLink&, const NavigatorLink&) = default;
};

class NavigatorState final : public State<Navigator>, public NavigatorController {
 public:
  NavigatorState() { entries_.push_back(std::make_unique<PageEntry>()); }

  Control build(BuildContext& context) override {
    // Pages popped before the previous build left the tree with its children; those popped
    // since leave with this build's, which still use their focus scopes.
    departed_ = std::move(retired_);
    retired_.clear();
    std::size_t firstShown = entries_.size() - 1;
    while (firstShown > 0 && !entries_[firstShown]->route.opaque) {
      --firstShown;
    }
    std::vector<Control> pages;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      pages.push_back(page(context, *entries_[i], i < firstShown, i));
    }
    return Focus{
        .canRequestFocus = false,
        .skipTraversal = true,
        .onKey = [this](const KeyEvent& event) { return handleKey(event); },
        .child = Inherited<NavigatorLink>{
            .value = {this}, .child = Stack{.expand = true, .children = std::move(pages)}}};
  }

  void pop(std::any result) override {
    if (entries_.size() <= 1) {
      return;
    }
    std::unique_ptr<PageEntry> entry = std::move(entries_.back());
    entries_.pop_back();
    for (PopGuardHandle* guard : std::vector(entry->guards)) {
      guard->popAttempted(true);
    }
    // A copy: finishing may push or pop again.
    const auto finish = entry->finish;
    retired_.push_back(std::move(entry));
    if (stillInPlace()) {
      entries_.back()->scope.requestFocus();
      rebuild();
    }
    finish(std::move(result));
  }

  bool maybePop() override {
    if (entries_.size() <= 1) {
      return false;
    }
    const std::vector<PopGuardHandle*> guards = entries_.back()->guards;
    const bool refused = std::any_of(guards.begin(), guards.end(),
                                     [](PopGuardHandle* g) { return !g->allowsPop(); });
    if (!refused) {
      pop({});
      return true;
    }
    for (PopGuardHandle* guard : guards) {
      guard->popAttempted(false);
    }
    return true;
  }

  std::size_t depth() const override { return entries_.size() - 1; }

 protected:
  void pushEntry(Route route, std::function<void(std::any)> finish) override {
    auto entry = std::make_unique<PageEntry>();
    entry->id = nextId_++;
    entry->route = std::move(route);
    entry->finish = std::move(finish);
    entries_.push_back(std::move(entry));
    rebuild();
  }

  void release() override {
    // Pages still open when the navigator goes give no value.
    while (entries_.size() > 1) {
      std::unique_ptr<PageEntry> entry = std::move(entries_.back());
      entries_.pop_back();
      entry->finish({});
      retired_.push_back(std::move(entry));
    }
  }

 private:
  Control page(BuildContext& context, PageEntry& entry, bool hidden, std::size_t index) {
    Control content = index == 0 ? control().home : entry.route.builder(context);
    if (!entry.route.opaque) {
      content = Stack{.expand = true, .children = {barrier(entry), std::move(content)}};
    }
    return FocusGroup{
        .key = Key(static_cast<std::int64_t>(entry.id)),
        .scope = &entry.scope,
        .autofocus = index > 0,
        .child = Inherited<PageLink>{
            .value = {&entry}, .child = Offstage{.hidden = hidden, .child = std::move(content)}}};
  }

  Control barrier(PageEntry& entry) {
    const bool dismissible = entry.route.barrierDismissible;
    return Positioned{
        .left = 0,
        .top = 0,
        .right = 0,
        .bottom = 0,
        .child = PointerRegion{
            .onPointer =
                [this, dismissible, id = entry.id](const PointerEvent& event) {
                  if (dismissible && event.kind == PointerKind::up && !entries_.empty() &&
                      entries_.back()->id == id) {
                    pop({});
                  }
                  return false;
                },
            .child = DecoratedBox{.decoration = {.color = entry.route.barrierColor}}}};
  }

  KeyResult handleKey(const KeyEvent& event) {
    const std::uint32_t held = event.modifiers & (kShift | kControl | kAlt | kMeta);
    if (event.action == KeyAction::down && event.key == keys::escape && held == 0) {
      return maybePop() ? KeyResult::handled : KeyResult::ignored;
    }
    return KeyResult::ignored;
  }

  std::vector<std::unique_ptr<PageEntry>> entries_;
  std::vector<std::unique_ptr<PageEntry>> retired_;
  std::vector<std::unique_ptr<PageEntry>> departed_;
  std::uint64_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<StateBase> Navigator::createState() const {
  return std::make_unique<NavigatorState>();
}

NavigatorController& NavigatorController::of(BuildContext& context) {
  const NavigatorLink* link = context.lookUp<NavigatorLink>();
  if (link == nullptr) {
    throw ControlError("No Navigator is above " + context.location());
  }
  return *link->navigator;
}

}  // namespace jw::ui
