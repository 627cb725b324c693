#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/lazy_list_builder.h"
#include "platform/toolkit/rendering/scroll_controller.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

class RenderLazyList;

// A vertical list of `rowCount` rows that builds, lays out and paints only the rows in or near
// view, each in a layer of its own, scrolled by the wheel and a scroll bar:
// `LazyList{.rowCount = notes.size(), .rowBuilder = [&](BuildContext&, std::size_t i) {...}}`.
// A row whose control has a key keeps its place (and state) when it scrolls out and back, and
// follows its key when the rows change order.
struct LazyList {
  Key key{};
  std::size_t rowCount = 0;
  std::function<Control(BuildContext&, std::size_t index)> rowBuilder{};
  ScrollController* controller = nullptr;
  // How far beyond the view rows are still built, in logical pixels.
  double cacheExtent = 250;

  Control build(BuildContext& context) const;
};

// The list itself, without the wheel and the scroll bar.
struct LazyListBody {
  Key key{};
  std::size_t rowCount = 0;
  std::function<Control(BuildContext&, std::size_t index)> rowBuilder{};
  ScrollController* controller = nullptr;
  double cacheExtent = 250;

  class ElementType final : public Element, private LazyListBuilder {
   public:
    explicit ElementType(Control control);
    ~ElementType() override;
    void forEachChild(const std::function<void(Element&)>& visit) override;
    void forEachHeldChild(const std::function<void(Element&)>& visit) override;
    RenderNode* renderNode() const override;
    // How many rows are built now, kept ones included.
    std::size_t builtRows() const { return rows_.size() + kept_.size(); }

   protected:
    void onMount() override;
    void performRebuild() override;
    void afterUpdate(const Control&) override {}
    void release() override;
    void childNodeChanged() override;
    std::unique_ptr<Element> takeChild(Element& child) override;

   private:
    struct Row {
      std::unique_ptr<Element> element;
      RenderNode* node = nullptr;
      long generation = 0;
    };
    std::size_t rowCount() const override;
    RenderNode& rowAt(std::size_t index) override;
    void keepOnly(std::size_t first, std::size_t end) override;
    void place(Row& row);

    std::unique_ptr<RenderLazyList> node_;
    std::map<std::size_t, Row> rows_;
    // Keyed rows out of view, by key.
    std::unordered_map<Key, Row> kept_;
    long generation_ = 0;
  };
};

}  // namespace jw::ui
