#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

// A query over the documents directly inside one collection: every equality filter must hold,
// and with an order only documents that hold the order field are in the result, sorted by that
// field's value (see value_order.h), ties by document path in the same direction.
// Field names are top-level keys of the document.
struct Query {
  struct Equal {
    std::string field;
    channels::Value value;
    bool operator==(const Equal&) const = default;
  };
  struct Order {
    std::string field;
    bool descending = false;
    bool operator==(const Order&) const = default;
  };

  std::string collectionPath;
  std::vector<Equal> filters;
  std::optional<Order> order;

  bool operator==(const Query&) const = default;
};

}  // namespace jw::cloud::backend
