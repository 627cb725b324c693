#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/channels/codec.h"
#include "platform/engine/channels/platform_error.h"
#include "platform/engine/channels/value.h"

// The plugins' side of the channels to the cloud client: channel names, the shapes of the values
// they carry, and the error replies. The client speaks the same protocol.
namespace jw::cloud::plugins::wire {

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

using channels::Map;
using channels::Value;

// Reading the client's arguments. A missing or mistyped argument throws
// PlatformError("invalid-argument") naming it.
const Map& mapArgument(const Value& arguments, const char* what = "arguments");
const std::string& textField(const Map& map, const char* key);
bool flagField(const Map& map, const char* key);
std::int64_t integerField(const Map& map, const char* key);
const Map& mapField(const Map& map, const char* key);
const channels::List& listField(const Map& map, const char* key);
const Map* optionalMapField(const Map& map, const char* key);

sdk::Query queryFrom(const Map& query);
sdk::Write writeFrom(const Value& write);
sdk::Source sourceFrom(const std::string& name);
sdk::ServerTimestampBehavior serverTimestampsFrom(const std::string& name);

Value userValue(const std::optional<sdk::User>& user);
// {docs: [...]}, each document as {path, data}.
Value snapshotValue(const sdk::QuerySnapshot& snapshot);
// The same value written straight from the snapshot's documents. Given the snapshot sent before
// on the same stream, a document it held with the same data is sent as its index there instead:
// a snapshot in which one of many documents changed then costs little to send and to read.
void writeSnapshot(channels::Encoder& encoder, const sdk::QuerySnapshot& snapshot,
                   const sdk::QuerySnapshot* previous);

// The error reply for a failure of the SDK: a CloudError keeps its code and message, a call at
// the wrong moment (StateError) is "failed-precondition", anything else "internal".
channels::PlatformError replyError(const std::exception_ptr& failure);

// `work`'s result, its failures turned into error replies.
async::Future<Value> answer(async::Future<Value> work);

}  // namespace jw::cloud::plugins::wire
