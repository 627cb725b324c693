/*
 * Snapshots are equal when they share one content, or when their paths, fields and pending-write
 * flags match.
 */
#include "platform/cloud/sdk/types.h"

namespace jw::cloud::sdk {

bool DocumentSnapshot::operator==(const DocumentSnapshot& other) const {
  return content_ == other.content_ ||
         (content_->path == other.content_->path && content_->data == other.content_->data &&
          content_->hasPendingWrites == other.content_->hasPendingWrites);
}

}  // namespace jw::cloud::sdk
