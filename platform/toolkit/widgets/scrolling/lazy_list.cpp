/*
 * Builds a scrolling list whose rows are made only when layout asks for them. LazyList wraps the
 * body in a scrollbar, wheel handling and drag scrolling, all around one controller: the screen's,
 * or one of its own. The body element serves the render list. rowAt builds or reuses the element
 * for an index, keepOnly drops rows outside a range, and place makes each row's node a child of
 * the list node. Each rebuild advances a generation, so rows from an older description are built
 * again on their next request. Keyed rows that leave view wait in kept_ until a row with that key
 * is built again.
 */
#include "platform/toolkit/widgets/scrolling/lazy_list.h"

#include "platform/toolkit/rendering/render_lazy_list.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/basic/repaint_boundary.h"
#include "platform/toolkit/widgets/build_scheduler.h"
#include "platform/toolkit/widgets/drag/drag_scroll_area.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/scrolling/scrollbar.h"
#include "platform/toolkit/widgets/scrolling/wheel.h"

namespace jw::ui {
namespace {

// Keeps the list's controller when the screen gives none.
struct OwnController {
  LazyList list;
  std::unique_ptr<StateBase> createState() const;
};

class OwnControllerState final : public State<OwnController> {
 public:
  Control build(BuildContext&) override {
    const LazyList& d = control().list;
    // The screen's controller wins. own_ lives in the state, so it lasts across rebuilds of the
    // list.
    ScrollController* controller = d.controller != nullptr ? d.controller : &own_;
    return Scrollbar{
        .controller = controller,
        .child = PointerRegion{
            .onPointer =
                [controller](const PointerEvent& e) {
                  // The wheel scrolls the list vertically.
                  return scrollByWheel(*controller, Axis::vertical, e);
                },
            .behavior = HitBehavior::deferToChild,
            .child = DragScrollArea{.controller = controller,
                                    .child = LazyListBody{.rowCount = d.rowCount,
                                                          .rowBuilder = d.rowBuilder,
                                                          .controller = controller,
                                                          .cacheExtent = d.cacheExtent}}}};
  }

 private:
  ScrollController own_;
};

std::unique_ptr<StateBase> OwnController::createState() const {
  return std::make_unique<OwnControllerState>();
}

}  // namespace

Control LazyList::build(BuildContext&) const {
  // Goes through OwnController so that the fallback controller has a state to live in.
  return OwnController{*this};
}

LazyListBody::ElementType::ElementType(Control control) : Element(std::move(control)) {}

LazyListBody::ElementType::~ElementType() = default;

// Rows kept out of view are not part of what is shown; release() takes them out.
void LazyListBody::ElementType::forEachChild(const std::function<void(Element&)>& visit) {
  for (auto& [index, row] : rows_) {
    visit(*row.element);
  }
}

// Also reaches the rows kept out of view, which this element still owns.
void LazyListBody::ElementType::forEachHeldChild(const std::function<void(Element&)>& visit) {
  forEachChild(visit);
  for (auto& [key, row] : kept_) {
    visit(*row.element);
  }
}

// Searches the rows in view first, then the kept ones, and erases the map entry that held the
// child.
std::unique_ptr<Element> LazyListBody::ElementType::takeChild(Element& child) {
  const auto take = [&](auto& rows) -> std::unique_ptr<Element> {
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (it->second.element.get() == &child) {
        std::unique_ptr<Element> taken = std::move(it->second.element);
        rows.erase(it);
        return taken;
      }
    }
    return nullptr;
  };
  std::unique_ptr<Element> taken = take(rows_);
  return taken != nullptr ? std::move(taken) : take(kept_);
}

RenderNode* LazyListBody::ElementType::renderNode() const {
  return node_.get();
}

void LazyListBody::ElementType::onMount() {
  // The element is both the creator and the builder of the list node.
  node_ = std::make_unique<RenderLazyList>();
  node_->setCreator(this);
  node_->setBuilder(this);
}

void LazyListBody::ElementType::performRebuild() {
  const LazyListBody& d = control().as<LazyListBody>();
  node_->setController(d.controller);
  node_->setCacheExtent(d.cacheExtent);
  // Rows are built again, from the new description, as layout asks for them.
  ++generation_;
  node_->rowsChanged();
}

std::size_t LazyListBody::ElementType::rowCount() const {
  return control().as<LazyListBody>().rowCount;
}

RenderNode& LazyListBody::ElementType::rowAt(std::size_t index) {
  const auto found = rows_.find(index);
  // A row is reused as it is only when it was built in the current generation and has a node;
  // otherwise it is built again.
  if (found != rows_.end() && found->second.generation == generation_ &&
      found->second.node != nullptr) {
    return *found->second.node;
  }
  RenderNode* result = nullptr;
  // The row is built inside the scheduler's build scope; result is set within it and returned
  // afterwards.
  scheduler().buildWithin([&] {
    // Every row is wrapped in a RepaintBoundary, and keys are always read from the row inside it.
    const Control built =
        RepaintBoundary{.child = control().as<LazyListBody>().rowBuilder(*this, index)};
    const Key& key = built.as<RepaintBoundary>().child.key();
    Row row;
    if (!key.isEmpty()) {
      // The same key elsewhere among the built rows, or kept out of view.
      if (const auto kept = kept_.find(key); kept != kept_.end()) {
        row = std::move(kept->second);
        kept_.erase(kept);
      } else {
        for (auto it = rows_.begin(); it != rows_.end(); ++it) {
          const Control& shown = it->second.element->control().as<RepaintBoundary>().child;
          if (shown.key() == key) {
            row = std::move(it->second);
            rows_.erase(it);
            break;
          }
        }
      }
    }
    // With no match found by key, the row already at this index is taken over when its shown key
    // equals the new one.
    if (row.element == nullptr) {
      if (const auto at = rows_.find(index); at != rows_.end()) {
        const Control& shown = at->second.element->control().as<RepaintBoundary>().child;
        if (shown.key() == key) {
          row = std::move(at->second);
        }
      }
    }
    // Skipped when that row was just taken over, because moving it out left its element null; the
    // map slot is overwritten below in any case.
    if (const auto at = rows_.find(index); at != rows_.end() && at->second.element != nullptr) {
      // Whatever held this index before and was not taken over goes.
      Row& previous = at->second;
      if (previous.node != nullptr) {
        node_->dropRow(*previous.node);
      }
      const Key previousKey = previous.element->control().as<RepaintBoundary>().child.key();
      // A keyed row goes to kept_ for later reuse; an unkeyed row is discarded.
      if (!previousKey.isEmpty()) {
        kept_[previousKey] = std::move(previous);
      } else {
        discard(std::move(previous.element));
      }
      rows_.erase(at);
    }
    updateChild(row.element, built);
    // Stamped with the current generation, so the next rowAt for this index reuses the row until
    // the next rebuild.
    row.generation = generation_;
    Row& placed = rows_[index] = std::move(row);
    // place attaches the row's node to the list node; result points at that node for the caller.
    place(placed);
    result = placed.node;
  });
  return *result;
}

void LazyListBody::ElementType::place(Row& row) {
  RenderNode* node = row.element->renderNode();
  // Nothing to do when the row's node has not changed and is already a child of the list node.
  if (node == row.node && node != nullptr && node->parent() == node_.get()) {
    return;
  }
  // A different previous node is dropped only while the list node still holds it.
  if (row.node != nullptr && row.node->parent() == node_.get()) {
    node_->dropRow(*row.node);
  }
  row.node = node;
  if (node != nullptr && node->parent() != node_.get()) {
    node_->adoptRow(*node);
  }
}

void LazyListBody::ElementType::keepOnly(std::size_t first, std::size_t end) {
  scheduler().buildWithin([&] {
    for (auto it = rows_.begin(); it != rows_.end();) {
      // Rows whose index lies in [first, end) stay; for example, keepOnly(10, 20) keeps rows 10 to
      // 19.
      if (it->first >= first && it->first < end) {
        ++it;
        continue;
      }
      Row& row = it->second;
      if (row.node != nullptr) {
        node_->dropRow(*row.node);
      }
      const Key key = row.element->control().as<RepaintBoundary>().child.key();
      // Keyed rows whose index is still below rowCount are kept. Rows past the end and unkeyed
      // rows are discarded.
      if (!key.isEmpty() && it->first < rowCount()) {
        kept_[key] = std::move(row);
      } else {
        discard(std::move(row.element));
      }
      it = rows_.erase(it);
    }
  });
}

void LazyListBody::ElementType::childNodeChanged() {
  // Every row in view is placed again; place skips a row whose node has not changed.
  for (auto& [index, row] : rows_) {
    place(row);
  }
}

void LazyListBody::ElementType::release() {
  // Rows in kept_ are held only by this element, so they are discarded here before the node is
  // released.
  for (auto& [key, row] : kept_) {
    discard(std::move(row.element));
  }
  kept_.clear();
  node_->release();
  if (RenderNode* parent = node_->parent(); parent != nullptr) {
    parent->removeChild(*node_);
  }
  if (node_->owner() != nullptr) {
    node_->detach();
  }
}

}  // namespace jw::ui
