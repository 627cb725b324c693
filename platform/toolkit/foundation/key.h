#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace jw::ui {

// What tells the places of a list apart across rebuilds. A value key (a text or a number) is
// equal to every key of the same value, and identifies a control among its siblings; a global key
// (Key::global()) is equal only to its own copies and identifies one place in the whole tree. The
// empty key identifies nothing: such controls are matched by position and type.
class Key {
 public:
  Key() = default;
  Key(std::string value) : value_(std::move(value)) {}
  Key(const char* value) : value_(std::string(value)) {}
  Key(std::int64_t value) : value_(value) {}
  Key(int value) : value_(std::int64_t{value}) {}

  // A new identity, equal only to itself and its copies.
  static Key global();

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool isGlobal() const { return std::holds_alternative<Identity>(value_); }
  std::size_t hash() const;
  // For messages: the value, or "#<n>" for a global key.
  std::string describe() const;

  friend bool operator==(const Key&, const Key&) = default;

 private:
  struct IdentityTag {
    std::uint64_t serial;
  };
  using Identity = std::shared_ptr<const IdentityTag>;

  std::variant<std::monostate, std::string, std::int64_t, Identity> value_;
};

}  // namespace jw::ui

template <>
struct std::hash<jw::ui::Key> {
  std::size_t operator()(const jw::ui::Key& key) const { return key.hash(); }
};
