#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/server/document_service.h"

namespace jw::cloud::server {

// What a commit announces to every server process (kChangeChannel): the account and the
// commit's number, and when they fit in a notification, the committing session and the changes
// themselves, so that the processes need not read them back from the change log.
struct ChangeNotice {
  std::string uid;
  std::int64_t seq = 0;
  std::optional<std::vector<LoggedChange>> changes;  // none: read them from the change log

  // The payload of the notification.
  static std::string encode(const std::string& uid, std::int64_t seq, std::int64_t origin,
                            const std::vector<backend::DocumentChange>& changes);
  // None for a payload that is no notice.
  static std::optional<ChangeNotice> decode(std::string_view payload);
};

}  // namespace jw::cloud::server
