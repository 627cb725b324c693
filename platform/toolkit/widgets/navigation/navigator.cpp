/*
 * Keeps the navigator's pages as a stack of entries with the home entry at the bottom, and builds
 * them all into one expanding Stack inside a focus node that turns an unmodified Escape into a
 * back request. Pushing gives a new entry an id and a transition that plays forwards. Popping
 * moves the top entry to leaving_ while its transition plays backwards, or straight to retired_
 * when there is nothing to play. Retired entries are kept through one more build in departed_
 * before they are freed. Pages find their entry through an inherited PageLink, and find the
 * navigator through NavigatorLink.
 */
#include "platform/toolkit/widgets/navigation/navigator.h"

#include <algorithm>
#include <chrono>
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
#include "platform/toolkit/widgets/navigation/page_transition.h"
#include "platform/toolkit/widgets/navigation/pop_guard.h"

namespace jw::ui {
namespace {

using std::chrono::milliseconds;

// How long a page takes to come in or go; a dialog is quicker.
constexpr milliseconds kPageTransition{300};
constexpr milliseconds kDialogTransition{150};

// What NavigatorController::of looks up: a pointer to the navigator's state, compared by address.
struct NavigatorLink {
  NavigatorController* navigator = nullptr;
  friend bool operator==(const NavigatorLink&, const NavigatorLink&) = default;
};

class NavigatorState final : public State<Navigator>, public NavigatorController {
 public:
  // The home entry has id 0 and no transition, so it always counts as settled in and never
  // animates; pop and maybePop refuse when only this entry is left.
  NavigatorState() { entries_.push_back(std::make_unique<PageEntry>()); }

  Control build(BuildContext& context) override {
    // Pages popped before the previous build left the tree with its children; those popped
    // since leave with this build's, which still use their focus scopes.
    departed_ = std::move(retired_);
    // A moved-from vector is only promised to be valid, not empty; clearing it makes this build
    // start with an empty retired_.
    retired_.clear();
    // The pages under an opaque page that is fully in are not drawn.
    std::size_t firstShown = entries_.size() - 1;
    while (firstShown > 0 &&
           !(entries_[firstShown]->route.opaque && entries_[firstShown]->isSettledIn())) {
      --firstShown;
    }
    std::vector<Control> pages;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      // The index is the page's place in entries_; index 0 marks the home page, which shows
      // control().home instead of a route builder.
      pages.push_back(page(context, *entries_[i], i < firstShown, false, i));
    }
    // Popped pages on their way out, drawn over the rest but no longer hit.
    for (const std::unique_ptr<PageEntry>& entry : leaving_) {
      // Index 1 here only means "not the home page", so a leaving page keeps its transition and
      // barrier; leaving makes it inert and turns off its autofocus.
      pages.push_back(page(context, *entry, false, true, 1));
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
    // Guards are told before the transition starts. They are iterated over a copy because the
    // entry's guard list may change while their callbacks run.
    std::unique_ptr<PageEntry> entry = std::move(entries_.back());
    entries_.pop_back();
    for (PopGuardHandle* guard : std::vector(entry->guards)) {
      guard->popAttempted(true);
    }
    // A copy: finishing may push or pop again.
    const auto finish = entry->finish;
    goOut(std::move(entry));
    // Focus and rebuild happen only while this state is still in the tree; finish runs either way,
    // so the pusher's future always completes.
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
    // A copy, so the same guards are told of a refusal even if a callback changes the entry's
    // list.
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
    // A refusal still counts as handled, so an Escape refused by a page does not go on to handlers
    // above the navigator.
    return true;
  }

  // The home entry is not counted: with only home left, depth is 0.
  std::size_t depth() const override { return entries_.size() - 1; }

 protected:
  void pushEntry(Route route, std::function<void(std::any)> finish) override {
    auto entry = std::make_unique<PageEntry>();
    entry->id = nextId_++;
    entry->route = std::move(route);
    entry->finish = std::move(finish);
    // 300 ms for an opaque page, 150 ms for a translucent one.
    entry->transition = std::make_unique<AnimationController>(
        entry->route.opaque ? kPageTransition : kDialogTransition);
    // Once the page is in, the pages it covers are no longer drawn.
    entry->transition->addListener([this, page = entry.get()] {
      if (page->isSettledIn() && stillInPlace()) {
        rebuild();
      }
    });
    entry->transition->forward();
    entries_.push_back(std::move(entry));
    // This build adds the page at the start value of its transition; the listener rebuilds again
    // once the page is fully in.
    rebuild();
  }

  // Entries are parked in retired_ rather than destroyed here, the same way popped entries are.
  void release() override {
    // Pages still open when the navigator goes give no value.
    while (entries_.size() > 1) {
      std::unique_ptr<PageEntry> entry = std::move(entries_.back());
      entries_.pop_back();
      entry->finish({});
      retired_.push_back(std::move(entry));
    }
    for (std::unique_ptr<PageEntry>& entry : leaving_) {
      retired_.push_back(std::move(entry));
    }
    leaving_.clear();
  }

 private:
  // Plays a popped page's transition backwards, then lets it go.
  void goOut(std::unique_ptr<PageEntry> entry) {
    AnimationController* transition = entry->transition.get();
    // There is nothing to play back for the home entry, which has no transition, or for a page
    // popped before it moved. A navigator that has left the tree will not rebuild again. In each
    // of these cases the entry goes straight to retired_.
    if (transition == nullptr || transition->value() == 0 || !stillInPlace()) {
      retired_.push_back(std::move(entry));
      return;
    }
    // The listener runs on every tick of the reverse, but only the tick that reaches dismissed
    // moves the entry on. The search covers an entry that release has already moved out of
    // leaving_.
    transition->addListener([this, page = entry.get()] {
      if (page->transition->status() != AnimationStatus::dismissed) {
        return;
      }
      const auto gone = std::find_if(leaving_.begin(), leaving_.end(),
                                     [page](const auto& e) { return e.get() == page; });
      if (gone != leaving_.end()) {
        retired_.push_back(std::move(*gone));
        leaving_.erase(gone);
        rebuild();
      }
    });
    transition->reverse();
    leaving_.push_back(std::move(entry));
  }

  Control page(BuildContext& context, PageEntry& entry, bool hidden, bool leaving,
               std::size_t index) {
    // The home page is built from the navigator's current home, so a new home replaces it in
    // place. Pushed pages call their route builder on every navigator build.
    Control content = index == 0 ? control().home : entry.route.builder(context);
    if (!entry.route.opaque) {
      // The barrier goes first in the Stack, so the page's own content sits over it.
      content = Stack{.expand = true, .children = {barrier(entry), std::move(content)}};
    }
    if (index > 0) {
      content = PageTransition{
          .animation = entry.transition.get(), .opaque = entry.route.opaque, .child = content};
    }
    // Keyed by entry id, so a page keeps its element when pages below it come or go. Home has id 0
    // and pushed ids start at 1, so no two keys are equal.
    return FocusGroup{
        .key = Key(static_cast<std::int64_t>(entry.id)),
        .scope = &entry.scope,
        .autofocus = index > 0 && !leaving,
        .child = Inherited<PageLink>{
            .value = {&entry},
            .child = Offstage{.hidden = hidden, .inert = leaving, .child = std::move(content)}}};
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
                  // Pops only while this barrier's page is still on top, so a press on the barrier
                  // of a page on its way out pops nothing.
                  if (dismissible && event.kind == PointerKind::up && !entries_.empty() &&
                      entries_.back()->id == id) {
                    pop({});
                  }
                  return false;
                },
            .child = DecoratedBox{.decoration = {.color = entry.route.barrierColor}}}};
  }

  KeyResult handleKey(const KeyEvent& event) {
    // Only Shift, Control, Alt and Meta count; other modifier bits do not stop Escape.
    const std::uint32_t held = event.modifiers & (kShift | kControl | kAlt | kMeta);
    if (event.action == KeyAction::down && event.key == keys::escape && held == 0) {
      // With only the home page left, maybePop gives false, so Escape is ignored and can reach
      // handlers above.
      return maybePop() ? KeyResult::handled : KeyResult::ignored;
    }
    return KeyResult::ignored;
  }

  // Live pages, with home at index 0; it is never empty while the state lives.
  std::vector<std::unique_ptr<PageEntry>> entries_;
  // Entries taken off since the last build; the next build moves them into departed_.
  std::vector<std::unique_ptr<PageEntry>> retired_;
  // Entries from the build before, kept through one more build and freed when the next build
  // replaces them.
  std::vector<std::unique_ptr<PageEntry>> departed_;
  // Popped pages whose reverse transition is still playing; they are drawn over the live pages.
  std::vector<std::unique_ptr<PageEntry>> leaving_;
  // Starts at 1, so no pushed page shares the home entry's id of 0.
  std::uint64_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<StateBase> Navigator::createState() const {
  return std::make_unique<NavigatorState>();
}

// The returned reference is only valid while the navigator state that the link points to is alive.
NavigatorController& NavigatorController::of(BuildContext& context) {
  const NavigatorLink* link = context.lookUp<NavigatorLink>();
  if (link == nullptr) {
    throw ControlError("No Navigator is above " + context.location());
  }
  return *link->navigator;
}

}  // namespace jw::ui
