#pragma once

#include <optional>

#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/engine/channels/value.h"

// The client's side of the channels to the native plugins: channel names and the shapes of the
// values they carry. The plugins speak the same protocol.
namespace jw::cloud::wire {

inline constexpr const char* kCoreChannel = "jotwell.cloud/core";
inline constexpr const char* kAuthChannel = "jotwell.cloud/auth";
inline constexpr const char* kAuthStateChannel = "jotwell.cloud/auth/state";
inline constexpr const char* kDatabaseChannel = "jotwell.cloud/database";
inline constexpr const char* kSnapshotsChannel = "jotwell.cloud/database/snapshots";
// One listen per staged write, with the arguments of "commit": the event "stored" once the
// writes are in the local cache, then "acknowledged" and the end; a failure is an error event
// and the end.
inline constexpr const char* kWritesChannel = "jotwell.cloud/database/writes";
inline constexpr const char* kStoredEvent = "stored";
inline constexpr const char* kAcknowledgedEvent = "acknowledged";

// A user is {uid, email}; none is null. Throws CloudException("internal") for another shape.
std::optional<User> userFrom(const Value& value);

// {docs: [...]}, each document as {path, data}, or as its index in `previous` (the snapshot read
// before on the same stream) when it did not change; such a document shares its data with the
// one in `previous`.
QuerySnapshot snapshotFrom(Value value, const QuerySnapshot* previous = nullptr);

const char* sourceName(Source source);
const char* serverTimestampsName(ServerTimestampBehavior behavior);

}  // namespace jw::cloud::wire
