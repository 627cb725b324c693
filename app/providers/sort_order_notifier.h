#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "providers/preference_notifier.h"
#include "providers/sort_order.h"

namespace jotwell {

struct SortOrderPreference {
  static constexpr std::string_view key = "sortOrder";
  static std::string_view name(SortOrder order) { return sortOrderName(order); }
  static SortOrder fromName(const std::optional<std::string>& name) {
    return sortOrderFromName(name);
  }
};

// The order of the notes list for the run: updatedDesc until the stored order has loaded.
class SortOrderNotifier final : public PreferenceNotifier<SortOrder, SortOrderPreference> {
 public:
  SortOrderNotifier() : PreferenceNotifier(SortOrder::updatedDesc) {}
};

}  // namespace jotwell
