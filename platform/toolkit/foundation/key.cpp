/*
 * Makes global keys from a counter shared by every call, and derives hashes and readable
 * descriptions by visiting whichever alternative the key holds.
 */
#include "platform/toolkit/foundation/key.h"

#include <sstream>

namespace jw::ui {

Key Key::global() {
  static std::uint64_t serial = 0;
  Key key;
  // Equality compares the shared pointer, so only copies of this key match it; the serial is used
  // only by describe.
  key.value_ = std::make_shared<const IdentityTag>(IdentityTag{++serial});
  return key;
}

std::size_t Key::hash() const {
  return std::visit(
      [](const auto& v) -> std::size_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          // All empty keys compare equal, so all hash to 0.
          return 0;
        } else if constexpr (std::is_same_v<V, Identity>) {
          // Hashes the address, in step with equality, which compares the pointers of global keys.
          return std::hash<const void*>()(v.get());
        } else {
          return std::hash<V>()(v);
        }
      },
      value_);
}

std::string Key::describe() const {
  // A stream rather than concatenation, on which g++ 12 warns falsely.
  std::ostringstream out;
  std::visit(
      [&out](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Identity>) {
          out << '#' << v->serial;
        } else if constexpr (std::is_same_v<V, std::string>) {
          out << '\'' << v << '\'';
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          out << v;
        }
      },
      value_);
  return out.str();
}

}  // namespace jw::ui
