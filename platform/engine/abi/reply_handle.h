#pragma once

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/channels/messenger.h"

// A message's pending reply, handed across the C interface as an opaque handle and answered once
// (then deleted) by whichever side's send_reply gets it.
struct JwReplyHandle {
  jw::channels::BinaryReply reply;
};
