/*
 * Holds the injected VersionInfo in one mutex-guarded global, empty until setVersionInfo();
 * versionInfo() returns a copy taken under the same lock.
 */
#include "platform/os/version_info.h"

#include <mutex>
#include <utility>

namespace jw::os {
namespace {
std::mutex mutex;
VersionInfo injected;
}  // namespace

VersionInfo versionInfo() {
  std::lock_guard lock(mutex);
  return injected;
}

void setVersionInfo(VersionInfo info) {
  std::lock_guard lock(mutex);
  injected = std::move(info);
}

}  // namespace jw::os
