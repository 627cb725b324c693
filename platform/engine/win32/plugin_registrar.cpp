/*
 * Builds the C function table a native plugin receives. The registrar itself serves as the host
 * pointer, so each capture-free lambda recovers it through of(). Loop functions forward to the
 * event loop and channel functions to the native messenger, wrapping each C callback and its user
 * pointer in a std::function. Engine-end callbacks are queued and run once by engineEnds.
 */
#include "platform/engine/win32/plugin_registrar.h"

#include <chrono>
#include <memory>
#include <utility>

#include "platform/engine/abi/reply_handle.h"
#include "platform/engine/abi/table_support.h"

namespace jw::engine::win32 {

PluginRegistrar::PluginRegistrar(std::string name, async::EventLoop& loop,
                                 channels::Messenger& native)
    : name_(std::move(name)), loop_(loop), native_(native) {
  table_.version = JW_PLUGIN_REGISTRAR_VERSION;
  table_.size = sizeof table_;
  // The lambdas below cannot capture, so `this` travels as the host pointer and of() casts it
  // back. The table is valid only while this registrar lives.
  table_.host = reinterpret_cast<JwPluginHost*>(this);
  // Points into name_'s buffer, which stays valid while name_ is unchanged.
  table_.plugin_name = name_.c_str();
  table_.post_task = [](JwPluginHost* host, JwTaskFn task, void* user) {
    // A null task is silently dropped.
    if (task != nullptr) {
      of(host).loop_.post([task, user] { task(user); });
    }
  };
  table_.start_timer = [](JwPluginHost* host, std::int64_t delay, JwTaskFn task,
                          void* user) -> std::uint64_t {
    // A null task starts no timer and returns 0 as its id.
    if (task == nullptr) {
      return 0;
    }
    return of(host).loop_.startTimer(std::chrono::microseconds(delay),
                                     [task, user] { task(user); });
  };
  table_.cancel_timer = [](JwPluginHost* host, std::uint64_t timer) {
    of(host).loop_.cancelTimer(timer);
  };
  table_.now_us = [](JwPluginHost* host) { return toMicros(of(host).loop_.now()); };
  table_.send_message = [](JwPluginHost* host, const char* channel, const std::uint8_t* message,
                           std::size_t size, JwDataSink onReply, void* user) -> JwResult {
    // A null message is accepted only with size 0, where it becomes an empty byte vector.
    if (channel == nullptr || (message == nullptr && size != 0)) {
      return JW_ERROR_INVALID_ARGUMENT;
    }
    return table::guarded([&] {
      channels::BinaryReply reply;
      // Without on_reply the reply stays empty, so the sender gets no answer callback.
      if (onReply != nullptr) {
        reply = [onReply, user](channels::Bytes answer) {
          onReply(user, answer.data(), answer.size());
        };
      }
      of(host).native_.send(channel, channels::Bytes(message, message + size), std::move(reply));
      return JW_OK;
    });
  };
  table_.set_channel_handler = [](JwPluginHost* host, const char* channel, JwMessageHandler handler,
                                  void* user) -> JwResult {
    if (channel == nullptr) {
      return JW_ERROR_INVALID_ARGUMENT;
    }
    return table::guarded([&] {
      channels::BinaryHandler binary;
      if (handler != nullptr) {
        binary = [handler, user](channels::Bytes message, channels::BinaryReply reply) {
          // Every incoming message allocates a JwReplyHandle owning the reply. The plugin hands it
          // back through send_reply, which deletes it.
          handler(user, message.data(), message.size(), new JwReplyHandle{std::move(reply)});
        };
      }
      of(host).native_.setHandler(channel, std::move(binary));
      return JW_OK;
    });
  };
  table_.send_reply = [](JwPluginHost*, JwReplyHandle* reply, const std::uint8_t* data,
                         std::size_t size) {
    if (reply == nullptr) {
      return;
    }
    // Taking ownership here deletes the handle when send_reply returns, so each handle is used for
    // one reply only.
    std::unique_ptr<JwReplyHandle> owned(reply);
    table::guarded([&] {
      // Null data sends an empty reply whatever size says.
      owned->reply(data == nullptr ? channels::Bytes() : channels::Bytes(data, data + size));
      return JW_OK;
    });
  };
  table_.on_engine_end = [](JwPluginHost* host, JwTaskFn callback, void* user) {
    if (callback != nullptr) {
      of(host).endCallbacks_.push_back([callback, user] { callback(user); });
    }
  };
}

PluginRegistrar& PluginRegistrar::of(JwPluginHost* host) {
  return *reinterpret_cast<PluginRegistrar*>(host);
}

void PluginRegistrar::engineEnds() {
  std::vector<std::function<void()>> callbacks;
  // The callbacks are swapped into a local first, which leaves endCallbacks_ empty. Callbacks
  // registered while these run are not run in this pass, and a second call does not repeat the
  // earlier ones.
  callbacks.swap(endCallbacks_);
  for (auto& callback : callbacks) {
    callback();
  }
}

}  // namespace jw::engine::win32
