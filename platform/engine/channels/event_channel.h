#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/async/stream.h"
#include "platform/engine/channels/codec.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::channels {

// Where the native side puts the events of one listen. Thread-safe; after endOfStream() (or
// once the listener has cancelled) further events are dropped.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void success(Value event) = 0;
  // A data event that `writeEvent` writes as one value, for an event held in structures of the
  // sender's own.
  virtual void success(const std::function<void(Encoder&)>& writeEvent) = 0;
  virtual void error(PlatformError error) = 0;
  virtual void endOfStream() = 0;
};

// Streams of events over a messenger. The listening side calls "listen" on the channel with
// [listen id, arguments] and "cancel" with [listen id]; the events of that listen come back as
// messages on the channel "<name>/<listen id>" (success, error or end envelopes).
class EventChannel {
 public:
  // Starts one listen and returns what stops it; a PlatformError it throws fails the listen.
  using ListenHandler =
      std::function<std::function<void()>(Value arguments, std::shared_ptr<EventSink> sink)>;

  EventChannel(Messenger& messenger, std::string name);

  // Turns the channel's errors into the listener's own failure type.
  using ErrorMapper = std::function<std::exception_ptr(const PlatformError& error)>;

  // A single-subscription stream: listening sends "listen", cancelling sends "cancel". Error
  // events arrive as PlatformError (or what `mapError` makes of it) and the stream goes on; a
  // failed listen gives its error and ends the stream.
  async::Stream<Value> receiveStream(Value arguments = {}, ErrorMapper mapError = {}) const;
  // The same, each event handed over to `convert` as it arrives, before it is queued: the
  // stream carries what `convert` makes of it. A failure `convert` throws becomes an error event
  // and the stream goes on.
  template <typename Convert>
  auto receiveStream(Value arguments, ErrorMapper mapError, Convert convert) const {
    using T = std::decay_t<std::invoke_result_t<Convert&, Value&&>>;
    async::StreamController<T> events;
    auto listening = openListen(
        std::move(arguments), std::move(mapError),
        Receiver{[events, convert = std::move(convert)](Value event) mutable {
                   try {
                     events.add(convert(std::move(event)));
                   } catch (...) {
                     events.addError(std::current_exception());
                   }
                 },
                 [events](std::exception_ptr error) mutable { events.addError(std::move(error)); },
                 [events]() mutable { events.close(); }});
    std::weak_ptr<Listening> weak = listening;
    events.setOnListen([weak] { startListen(weak); });
    events.setOnCancel([weak] { cancelListen(weak); });
    // The mapping function owns the listening state: the stream handed out, not the events'
    // own callbacks, keeps it alive.
    return events.stream().map(
        [listening = std::move(listening)](const T& event) -> T { return event; });
  }

  // Serves the channel; an empty handler stops serving it and ends and cancels every active
  // listen.
  void setListenHandler(ListenHandler handler);

 private:
  class Server;
  class Listening;
  // Where one listen's events go as they arrive.
  struct Receiver {
    std::function<void(Value event)> data;
    std::function<void(std::exception_ptr error)> error;
    std::function<void()> end;
  };
  std::shared_ptr<Listening> openListen(Value arguments, ErrorMapper mapError,
                                        Receiver receiver) const;
  // The first listener sends "listen"; its cancel sends "cancel".
  static void startListen(const std::weak_ptr<Listening>& listening);
  static void cancelListen(const std::weak_ptr<Listening>& listening);
  Messenger* messenger_;
  std::string name_;
  std::shared_ptr<Server> server_;
};

}  // namespace jw::channels
