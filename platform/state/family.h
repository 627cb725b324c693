#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace jw::state {

// Providers of one kind P keyed by a value: family(key) is the member for that key, made at the
// key's first use and the same provider for the rest of the run, so each key has its own state
// in a scope. Key needs an order (<). On the event loop only.
template <typename Key, typename P>
class Family {
 public:
  explicit Family(std::function<P(const Key&)> make) : make_(std::move(make)) {}

  const P& operator()(const Key& key) const {
    auto found = members_.find(key);
    if (found == members_.end()) {
      found = members_.emplace(key, std::make_unique<P>(make_(key))).first;
    }
    return *found->second;
  }

 private:
  std::function<P(const Key&)> make_;
  mutable std::map<Key, std::unique_ptr<P>> members_;
};

}  // namespace jw::state
