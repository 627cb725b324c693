#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/sdk/local_store.h"
#include "platform/cloud/sdk/types.h"

namespace jw::cloud::sdk {

// A document as this client sees it: the backend's version with the pending writes applied in
// order. Server-timestamp placeholders stay in `data` (so that queries order such a field as
// the newest time); `pendingTimes` remembers, per top-level key that holds one, the local time
// of its write and the key's value before that write.
struct ViewDocument {
  struct PendingTime {
    channels::Timestamp localTime;
    Value previous;
  };
  std::string path;
  Map data;
  std::map<std::string, PendingTime> pendingTimes;
  bool hasPendingWrites = false;
};

// The local view of `path` from its remote version and the pending batches touching it (in
// order); none when the document does not exist for this client. An update of a document the
// view does not hold leaves it absent: the backend decides.
std::optional<ViewDocument> viewOf(const std::string& path, std::optional<RemoteDocument> remote,
                                   const std::vector<const PendingBatch*>& batches);

// The snapshot content of a view document, with pending server times read as asked.
std::shared_ptr<const DocumentSnapshot::Content> resolve(const ViewDocument& document,
                                                         ServerTimestampBehavior behavior);
// The same, taking the data over when no server time is pending (no copy).
std::shared_ptr<const DocumentSnapshot::Content> resolve(ViewDocument&& document,
                                                         ServerTimestampBehavior behavior);

}  // namespace jw::cloud::sdk
