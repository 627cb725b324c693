#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/channels/value.h"

namespace jotwell {

// The two quick lists, each a collection under the user's document.
class QuickListKind {
 public:
  enum Value : std::uint8_t { todo, grocery };

  constexpr QuickListKind(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // "todoItems" or "groceryItems".
  std::string_view collection() const { return value_ == todo ? "todoItems" : "groceryItems"; }
  // "To-Do" or "Groceries".
  std::string_view label() const { return value_ == todo ? "To-Do" : "Groceries"; }

 private:
  Value value_;
};

// One item of a quick list. Its stored "createdAt" orders the list and is not kept here.
struct QuickItem {
  std::string id;
  std::string text;
  bool done = false;

  // Fails with a DocumentFieldError naming the first field of another kind than it asks for.
  static QuickItem fromFirestore(std::string id, const jw::channels::Map& data);

  bool operator==(const QuickItem&) const = default;
};

// The lists that streams, providers and screens hand on: shared, never changed.
using QuickItemList = std::shared_ptr<const std::vector<QuickItem>>;

}  // namespace jotwell
