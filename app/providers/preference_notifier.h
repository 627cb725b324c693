#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/async/future.h"
#include "platform/os/preferences_store.h"
#include "platform/state/notifier.h"

namespace jotwell {

// A setting kept in the preferences store under one key as its stored name (Codec: a type with
// `static constexpr std::string_view key`, `static std::string_view name(T)` and
// `static T fromName(const std::optional<std::string>&)`). It starts at `start`, loads the stored
// value in the background, and stores every value set. A failure to load or to reach the store
// is not caught (it reaches the event loop's handler when nobody awaits); a failed write is not
// reported. On the event loop only.
template <typename T, typename Codec>
class PreferenceNotifier : public jw::state::Notifier<T> {
 public:
  explicit PreferenceNotifier(T start) : jw::state::Notifier<T>(start) {
    static_cast<void>(_load());
  }

  // Takes the value at once, then stores its name; completes once the file has been written
  // or the write has failed.
  jw::async::Future<void> set(T value) {
    setByUser_ = true;
    this->setState(value);
    const std::shared_ptr<jw::os::PreferencesStore> store =
        co_await jw::os::PreferencesStore::instance();
    co_await store->setString(std::string(Codec::key), std::string(Codec::name(value)));
  }

 private:
  jw::async::Future<void> _load() {
    const std::weak_ptr<void> alive = this->lifetime();
    const std::shared_ptr<jw::os::PreferencesStore> store =
        co_await jw::os::PreferencesStore::instance();
    if (alive.expired()) {
      co_return;
    }
    const T stored = Codec::fromName(store->getString(Codec::key));
    if (!setByUser_) {  // a value set while the load ran stays
      this->setState(stored);
    }
  }

  bool setByUser_ = false;
};

}  // namespace jotwell
