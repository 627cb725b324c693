/*
 * Maps sort orders to stored names and back; parsing tries each order in kOrders and otherwise
 * returns updatedDesc.
 */
#include "providers/sort_order.h"

#include <array>

namespace jotwell {
namespace {
constexpr std::array kOrders = {SortOrder::updatedDesc, SortOrder::createdDesc,
                                SortOrder::titleAsc};
}

std::string_view sortOrderName(SortOrder order) {
  switch (order) {
    case SortOrder::createdDesc:
      return "createdDesc";
    case SortOrder::titleAsc:
      return "titleAsc";
    case SortOrder::updatedDesc:
      // updatedDesc shares the final return, which also answers any value outside the enum.
      break;
  }
  return "updatedDesc";
}

SortOrder sortOrderFromName(const std::optional<std::string>& name) {
  for (SortOrder order : kOrders) {
    if (name && *name == sortOrderName(order)) {
      return order;
    }
  }
  return SortOrder::updatedDesc;
}

}  // namespace jotwell
