#pragma once

#include <functional>
#include <optional>

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Calls back with its constraints before it lays out its child, whenever they change or the
// callback asks again, so that the child can be built for the room it gets.
class RenderConstraintsCallback final : public RenderProxy {
 public:
  void setCallback(std::function<void(const BoxConstraints&)> callback) {
    callback_ = std::move(callback);
  }
  // The callback should run at the next layout even with unchanged constraints.
  void markNeedsCallback();

 protected:
  void performLayout() override;

 private:
  std::function<void(const BoxConstraints&)> callback_;
  std::optional<BoxConstraints> calledWith_;
};

}  // namespace jw::ui
