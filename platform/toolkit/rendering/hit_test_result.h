#pragma once

#include <vector>

#include "platform/toolkit/foundation/offset.h"

namespace jw::ui {

class RenderNode;

// The nodes under a point, the topmost (last painted) first, each with the point in its own
// space.
class HitTestResult {
 public:
  struct Entry {
    RenderNode* node;
    Offset local;
  };

  void add(RenderNode& node, Offset local) { entries_.push_back({&node, local}); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace jw::ui
