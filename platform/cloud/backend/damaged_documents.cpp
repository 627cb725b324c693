/*
 * Stores copies of undecodable documents with an upsert, whose row count tells keepOnce whether
 * this damage is new.
 */
#include "platform/cloud/backend/damaged_documents.h"

#include <ctime>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::backend {

bool DamagedDocuments::keepOnce(const std::string& path, std::span<const std::uint8_t> bytes) {
  try {
    // With the same path and the same bytes the update is skipped, so changes() is 0 and false
    // returns. A new path or new bytes change one row and refresh found_seconds.
    auto store = db_.prepare(
        "INSERT INTO damaged_documents (path, data, found_seconds) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (path) DO UPDATE SET data = excluded.data,"
        " found_seconds = excluded.found_seconds WHERE data IS NOT excluded.data");
    store.bind(1, path).bind(2, bytes).bind(3, static_cast<std::int64_t>(std::time(nullptr)));
    store.run();
    return db_.changes() > 0;
  } catch (const CloudError&) {
    return true;
  }
}

}  // namespace jw::cloud::backend
