#pragma once

#include <optional>

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Where a child of a stack goes, by distances from the stack's edges and optional sizes. Outside
// a stack it is a plain proxy.
class RenderPositioned final : public RenderProxy {
 public:
  struct Place {
    std::optional<double> left{};
    std::optional<double> top{};
    std::optional<double> right{};
    std::optional<double> bottom{};
    std::optional<double> width{};
    std::optional<double> height{};

    friend bool operator==(const Place&, const Place&) = default;
  };

  const Place& place() const { return place_; }
  void setPlace(const Place& place);

 private:
  Place place_;
};

}  // namespace jw::ui
