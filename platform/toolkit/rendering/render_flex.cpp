/*
 * Lays out a row or column in two passes. Fixed children are laid out first with an unbounded main
 * axis, then flexible ones split the free room by their flex. The node then sizes itself and
 * places each child from the main-axis leading gap and spacing and the cross-axis alignment.
 * Intrinsic sizes reproduce the same split without laying anything out.
 */
#include "platform/toolkit/rendering/render_flex.h"

#include <algorithm>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/rendering/render_flexible.h"

namespace jw::ui {
namespace {

// Any node that is not a RenderFlexible has flex 0 and is treated as fixed.
int flexOf(const RenderNode& node) {
  const auto* flexible = dynamic_cast<const RenderFlexible*>(&node);
  return flexible != nullptr ? flexible->flex() : 0;
}

}  // namespace

void RenderFlex::setOptions(const Options& options) {
  if (!(options == options_)) {
    options_ = options;
    markNeedsLayout();
  }
}

void RenderFlex::performLayout() {
  const bool horizontal = options_.direction == Axis::horizontal;
  const BoxConstraints& c = constraints();
  const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
  const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
  const bool stretch = options_.crossAxisAlignment == CrossAxisAlignment::stretch;
  // Stretch makes the cross extent tight at maxCross, which has no finite value when it is
  // unbounded.
  if (stretch && maxCross == kInfinity) {
    throw ControlError(std::string(horizontal ? "A row" : "A column") +
                       " cannot stretch its children across an unbounded " +
                       (horizontal ? "height" : "width") + " at " + location());
  }

  auto childConstraints = [&](double minMain, double maxMainExtent) {
    // Stretch gives each child a tight cross extent; otherwise a child may pick anything from 0 to
    // maxCross.
    const double minCross = stretch ? maxCross : 0;
    return horizontal ? BoxConstraints{minMain, maxMainExtent, minCross, maxCross}
                      : BoxConstraints{minCross, maxCross, minMain, maxMainExtent};
  };
  auto mainOf = [&](Size s) { return horizontal ? s.width : s.height; };
  auto crossOf = [&](Size s) { return horizontal ? s.height : s.width; };

  const std::vector<RenderNode*>& kids = children();
  // Spacing goes only between children: 3 children at spacing 8 start with 16 already allocated.
  const double gaps = kids.empty() ? 0 : options_.spacing * static_cast<double>(kids.size() - 1);
  double allocated = gaps;
  double cross = 0;
  int totalFlex = 0;
  for (RenderNode* child : kids) {
    const int flex = flexOf(*child);
    if (flex > 0) {
      // The free room is maxMain minus the fixed sizes, so an unbounded main axis leaves nothing
      // finite to share.
      if (maxMain == kInfinity) {
        throw ControlError(std::string("A flexible child of a ") + (horizontal ? "row" : "column") +
                           " was given unbounded " + (horizontal ? "width" : "height") +
                           " to share, at " + child->location());
      }
      totalFlex += flex;
      continue;
    }
    // Fixed children get an unbounded main axis, so they take their natural length.
    child->layout(childConstraints(0, kInfinity));
    allocated += mainOf(child->size());
    cross = std::max(cross, crossOf(child->size()));
  }
  // Clamped at zero: fixed children that overflow leave each flexible child a share of 0.
  const double free = std::max(0.0, maxMain - allocated);
  if (totalFlex > 0) {
    for (RenderNode* child : kids) {
      const int flex = flexOf(*child);
      if (flex == 0) {
        continue;
      }
      // Example: with 300 free and flexes 1 and 2, the total is 3 and the shares are 100 and 200.
      const double share = free * flex / totalFlex;
      const bool tight = static_cast<RenderFlexible*>(child)->fit() == FlexFit::tight;
      // Tight makes the child fill its share exactly; loose lets it be anything from 0 up to the
      // share.
      child->layout(childConstraints(tight ? share : 0, share));
      allocated += mainOf(child->size());
      cross = std::max(cross, crossOf(child->size()));
    }
  }

  const double minMain = horizontal ? c.minWidth : c.minHeight;
  // With MainAxisSize::max and a bounded main axis the flex takes all of it; otherwise it hugs its
  // content, clamped between the minimum and the maximum.
  const double main = options_.mainAxisSize == MainAxisSize::max && maxMain < kInfinity
                          ? maxMain
                          : std::clamp(allocated, minMain, maxMain);
  const double crossSize =
      stretch ? maxCross : std::clamp(cross, horizontal ? c.minHeight : c.minWidth, maxCross);
  setSize(horizontal ? Size{main, crossSize} : Size{crossSize, main});

  // This is the room left for alignment; it is zero when the content fills or overflows the main
  // size.
  const double remaining = std::max(0.0, main - allocated);
  const double n = static_cast<double>(kids.size());
  double leading = 0;
  double between = options_.spacing;
  switch (options_.mainAxisAlignment) {
    case MainAxisAlignment::start:
      break;
    case MainAxisAlignment::end:
      leading = remaining;
      break;
    case MainAxisAlignment::center:
      leading = remaining / 2;
      break;
    case MainAxisAlignment::spaceBetween:
      // spaceBetween: 90 remaining over 4 children adds 30 to each of the 3 gaps.
      between += kids.size() > 1 ? remaining / (n - 1) : 0;
      break;
    case MainAxisAlignment::spaceAround:
      // spaceAround puts half a gap at each end: 90 remaining over 3 children gives a leading gap
      // of 15 and 30 extra per gap.
      leading = kids.empty() ? 0 : remaining / n / 2;
      between += kids.empty() ? 0 : remaining / n;
      break;
    case MainAxisAlignment::spaceEvenly:
      // spaceEvenly makes n + 1 equal gaps, counting both ends: with 3 children and 80 remaining,
      // the leading gap and each extra gap are 20.
      leading = remaining / (n + 1);
      between += remaining / (n + 1);
      break;
  }
  double position = leading;
  for (RenderNode* child : kids) {
    const double childCross = crossOf(child->size());
    double across = 0;
    switch (options_.crossAxisAlignment) {
      case CrossAxisAlignment::start:
      case CrossAxisAlignment::stretch:
        break;
      case CrossAxisAlignment::end:
        across = crossSize - childCross;
        break;
      case CrossAxisAlignment::center:
        across = (crossSize - childCross) / 2;
        break;
    }
    child->setOffset(horizontal ? Offset{position, across} : Offset{across, position});
    position += mainOf(child->size()) + between;
  }
}

double RenderFlex::intrinsic(Axis axis, bool max, double extent) {
  const bool along = axis == options_.direction;
  const bool widthAsked = axis == Axis::horizontal;
  auto measure = [&](RenderNode& child) {
    if (widthAsked) {
      return max ? child.maxIntrinsicWidth(extent) : child.minIntrinsicWidth(extent);
    }
    return max ? child.maxIntrinsicHeight(extent) : child.minIntrinsicHeight(extent);
  };
  const std::vector<RenderNode*>& kids = children();
  if (!along) {
    double most = 0;
    for (RenderNode* child : kids) {
      most = std::max(most, measure(*child));
    }
    return most;
  }
  double fixed = kids.empty() ? 0 : options_.spacing * static_cast<double>(kids.size() - 1);
  double perFlex = 0;
  int totalFlex = 0;
  for (RenderNode* child : kids) {
    const int flex = flexOf(*child);
    const double size = measure(*child);
    if (flex > 0) {
      totalFlex += flex;
      // The largest size per flex unit, times the total flex, gives each flexible child at least
      // its measure. Example: 30 at flex 1 and 100 at flex 2 give a unit of 50 and a total of 150.
      perFlex = std::max(perFlex, size / flex);
    } else {
      fixed += size;
    }
  }
  return fixed + perFlex * totalFlex;
}

double RenderFlex::minIntrinsicWidth(double height) {
  return intrinsic(Axis::horizontal, false, height);
}
double RenderFlex::maxIntrinsicWidth(double height) {
  return intrinsic(Axis::horizontal, true, height);
}
double RenderFlex::minIntrinsicHeight(double width) {
  return intrinsic(Axis::vertical, false, width);
}
double RenderFlex::maxIntrinsicHeight(double width) {
  return intrinsic(Axis::vertical, true, width);
}

}  // namespace jw::ui
