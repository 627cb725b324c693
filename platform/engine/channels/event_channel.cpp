/*
 * Carries streams of events over a messenger, with one side serving and one side listening. On the
 * serving side, Server answers "listen" and "cancel" calls on the channel. For each listen id it
 * keeps a Sink that encodes events and sends them to "<name>/<id>" until the stream ends or the
 * listen is cancelled. On the listening side, Listening holds one stream's state: startListen
 * installs a handler on "<name>/<id>", then sends "listen" and feeds each decoded envelope to the
 * Receiver. cancelListen removes that handler and sends "cancel". Server state is touched only on
 * the loop; Sink may be called from any thread and guards its closed flag with a mutex.
 */
#include "platform/engine/channels/event_channel.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/engine/channels/codec.h"

namespace jw::channels {

namespace {

// For example, name "events" with listen id 7 gives "events/7". Both sides build this name, so the
// sink's messages reach the listener's handler only if they agree.
std::string eventChannelName(const std::string& name, std::int64_t listenId) {
  return name + "/" + std::to_string(listenId);
}

std::int64_t nextListenId() {
  // Starts at 1 and is shared by every channel in the process; fetch_add returns the old value, so
  // the first call gives 1 and the next gives 2.
  static std::atomic<std::int64_t> next{1};
  return next.fetch_add(1);
}

// The native side of one listen. Events may come from any thread.
class Sink final : public EventSink {
 public:
  Sink(Messenger& messenger, std::string channel, std::function<void()> onEnd)
      : messenger_(&messenger), channel_(std::move(channel)), onEnd_(std::move(onEnd)) {}

  void success(Value event) override {
    Bytes message;
    try {
      // An event the codec cannot encode reaches the listener as a malformed-message error event
      // instead of throwing into the producer's thread.
      message = encodeSuccess(std::move(event));
    } catch (const CodecError& failure) {
      message = encodeError(PlatformError(kMalformedMessage, failure.what()));
    }
    send(std::move(message), false);
  }
  void success(const std::function<void(Encoder&)>& writeEvent) override {
    Bytes message;
    try {
      // Only CodecError is turned into an error event; any other exception writeEvent throws
      // passes to the caller of success.
      message = encodeSuccess(writeEvent);
    } catch (const CodecError& failure) {
      message = encodeError(PlatformError(kMalformedMessage, failure.what()));
    }
    send(std::move(message), false);
  }
  void error(PlatformError failure) override { send(encodeError(failure), false); }
  // last=true makes this the final message: the sink closes and its onEnd runs once.
  void endOfStream() override { send(encodeEnd(), true); }

  // The listener cancelled or the channel stopped serving: nothing more goes out.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }

 private:
  void send(Bytes message, bool last) {
    std::function<void()> onEnd;
    {
      // The send happens under the lock, so a concurrent close() cannot let a message out after
      // closing, and messages from several threads go out one at a time.
      std::lock_guard lock(mutex_);
      if (closed_) {
        return;
      }
      // Events expect no answer, hence no reply callback.
      messenger_->send(channel_, std::move(message), nullptr);
      if (last) {
        closed_ = true;
        // onEnd_ is moved out so it can run only once, and it is called below after the lock is
        // released, never while holding mutex_.
        onEnd = std::move(onEnd_);
      }
    }
    if (onEnd) {
      onEnd();
    }
  }

  std::mutex mutex_;
  Messenger* messenger_;
  std::string channel_;
  std::function<void()> onEnd_;
  bool closed_ = false;
};

PlatformError malformed(const std::string& what) {
  return PlatformError(kMalformedMessage, what);
}

std::int64_t listenIdOf(const Value& arguments, std::size_t size) {
  // listen takes [id, arguments] (size 2) and cancel takes [id] (size 1); any other shape, or a
  // non-integer id, fails as malformed.
  if (!arguments.isList() || arguments.asList().size() != size || !arguments.asList()[0].isInt()) {
    throw malformed("listen and cancel take [listen id, ...]");
  }
  return arguments.asList()[0].asInt();
}

}  // namespace

// The serving side: the active listens of the channel by listen id. Touched only on the loop.
class EventChannel::Server : public std::enable_shared_from_this<Server> {
 public:
  Server(Messenger& messenger, std::string name, async::EventLoop& loop)
      : messenger_(&messenger), name_(std::move(name)), loop_(&loop) {}

  void serve(ListenHandler handler) {
    handler_ = std::move(handler);
    // Needs the server to be owned by a shared_ptr already. The registered handler holds only a
    // weak pointer, so it does not keep the server alive; once the server is gone, calls fail with
    // missing-plugin.
    std::weak_ptr<Server> weak = shared_from_this();
    MethodChannel(*messenger_, name_).setMethodCallHandler([weak](MethodCall call) {
      auto server = weak.lock();
      if (!server) {
        throw PlatformError(kMissingPlugin, "the channel is no longer served");
      }
      server->handle(call);
      // handle answers synchronously, so the reply is a ready null value. A throw from handle
      // becomes the error reply through MethodChannel.
      return async::readyFuture(Value());
    });
  }

  // The listeners hear the end of their streams.
  void stop() {
    // The method handler is removed first, so no new listen can arrive while the existing ones are
    // being ended.
    MethodChannel(*messenger_, name_).setMethodCallHandler({});
    // The map is moved out before the loop and then cleared, so listens_ is known to be empty
    // afterwards. The erases posted by the sinks' onEnd then find nothing.
    auto listens = std::move(listens_);
    listens_.clear();
    for (auto& [id, listen] : listens) {
      listen.sink->endOfStream();
      end(listen);
    }
  }

 private:
  // The sink and the function the listen handler returned to stop producing events; cancel may be
  // empty.
  struct Listen {
    std::shared_ptr<Sink> sink;
    std::function<void()> cancel;
  };

  void handle(const MethodCall& call) {
    if (call.method == "listen") {
      const std::int64_t id = listenIdOf(call.arguments, 2);
      // A repeated id is rejected rather than replacing the existing listen, so that listen's sink
      // and cancel function are not lost.
      if (listens_.contains(id)) {
        throw malformed("listen id " + std::to_string(id) + " is already listening");
      }
      std::weak_ptr<Server> weak = shared_from_this();
      auto sink = std::make_shared<Sink>(*messenger_, eventChannelName(name_, id),
                                         [weak, id, loop = loop_] {
                                           loop->post([weak, id] {
                                             if (auto server = weak.lock()) {
                                               server->listens_.erase(id);
                                             }
                                           });
                                         });
      // If handler_ throws, nothing is stored and the caller gets the error reply. An end of
      // stream sent during the handler only posts its erase, which runs after the emplace below.
      auto cancel = handler_(call.arguments.asList()[1], sink);
      listens_.emplace(id, Listen{std::move(sink), std::move(cancel)});
    } else if (call.method == "cancel") {
      const std::int64_t id = listenIdOf(call.arguments, 1);
      const auto found = listens_.find(id);
      // A cancel for an unknown id is ignored, for example one that arrives after the stream ended
      // and its entry was erased.
      if (found != listens_.end()) {
        // The entry is moved out and erased before end(), so it is gone before the handler's
        // cancel function runs.
        Listen listen = std::move(found->second);
        listens_.erase(found);
        end(listen);
      }
    } else {
      throw PlatformError(kNotImplemented,
                          "event channels answer listen and cancel, not " + call.method);
    }
  }

  static void end(Listen& listen) {
    // The sink is closed before cancel runs, so events the producer sends while being cancelled
    // are dropped.
    listen.sink->close();
    if (listen.cancel) {
      listen.cancel();
    }
  }

  Messenger* messenger_;
  std::string name_;
  async::EventLoop* loop_;
  ListenHandler handler_;
  std::unordered_map<std::int64_t, Listen> listens_;
};

EventChannel::EventChannel(Messenger& messenger, std::string name)
    : messenger_(&messenger), name_(std::move(name)) {}

// The listening side of one listen. The mapping function of the stream handed out owns it, so it
// lives exactly as long as that stream (see receiveStream).
class EventChannel::Listening {
 public:
  Messenger* messenger;
  std::string name;
  std::int64_t id;
  Value arguments;
  ErrorMapper mapError;
  Receiver receiver;
  bool active = false;

  void addError(const PlatformError& error) {
    // mapError, when set, turns the PlatformError into the listener's own exception; otherwise the
    // PlatformError itself is passed on.
    receiver.error(mapError ? mapError(error) : std::make_exception_ptr(error));
  }

  void stop() {
    // active makes stop idempotent: only the first call removes the handler.
    if (active) {
      active = false;
      messenger->setHandler(eventChannelName(name, id), {});
    }
  }
};

async::Stream<Value> EventChannel::receiveStream(Value arguments, ErrorMapper mapError) const {
  // The identity conversion: events pass unchanged.
  return receiveStream(std::move(arguments), std::move(mapError),
                       [](Value&& event) { return std::move(event); });
}

std::shared_ptr<EventChannel::Listening> EventChannel::openListen(Value arguments,
                                                                  ErrorMapper mapError,
                                                                  Receiver receiver) const {
  // The id is taken when the stream is created, not when it is listened to; active stays false
  // until startListen.
  return std::make_shared<Listening>(Listening{messenger_, name_, nextListenId(),
                                               std::move(arguments), std::move(mapError),
                                               std::move(receiver), false});
}

void EventChannel::startListen(const std::weak_ptr<Listening>& listening) {
  auto self = listening.lock();
  if (!self) {
    return;
  }
  std::weak_ptr<Listening> weak = listening;
  self->active = true;
  // The event handler is installed before "listen" is sent, so events the server sends right after
  // accepting the listen always find a handler.
  self->messenger->setHandler(eventChannelName(self->name, self->id),
                              [weak](Bytes message, BinaryReply reply) {
                                // Replies at once, before decoding, because a handler must call
                                // reply once and the sink asked for no answer.
                                reply({});
                                auto self = weak.lock();
                                // Events arriving after the listener cancelled or the stream ended
                                // are dropped.
                                if (!self || !self->active) {
                                  return;
                                }
                                try {
                                  Envelope envelope = decodeEnvelope(message);
                                  if (auto* value = std::get_if<Value>(&envelope)) {
                                    self->receiver.data(std::move(*value));
                                  } else if (auto* error = std::get_if<PlatformError>(&envelope)) {
                                    self->addError(*error);
                                  } else {
                                    // The handler is removed before the stream is closed, so no
                                    // later message is delivered after end().
                                    self->stop();
                                    self->receiver.end();
                                  }
                                } catch (const CodecError& error) {
                                  // An undecodable event becomes a malformed-message error event,
                                  // and the stream goes on.
                                  self->addError(malformed(error.what()));
                                }
                              });
  MethodChannel(*self->messenger, self->name)
      .invokeMethod("listen", List{self->id, self->arguments})
      .onComplete([weak](const async::Future<Value>& settled) {
        auto self = weak.lock();
        // Only a failed listen matters here; a success, or a listen already cancelled or ended, is
        // ignored.
        if (!settled.hasError() || !self || !self->active) {
          return;
        }
        self->stop();
        try {
          // A PlatformError goes through mapError, while any other failure is passed as it is;
          // either way the stream then ends.
          std::rethrow_exception(settled.error());
        } catch (const PlatformError& error) {
          self->addError(error);
        } catch (...) {
          self->receiver.error(std::current_exception());
        }
        self->receiver.end();
      });
}

void EventChannel::cancelListen(const std::weak_ptr<Listening>& listening) {
  auto self = listening.lock();
  // An inactive listen has already ended or never started, so nothing is sent.
  if (!self || !self->active) {
    return;
  }
  // The handler is removed before "cancel" is sent, so no event reaches the listener after it
  // cancelled.
  self->stop();
  MethodChannel(*self->messenger, self->name)
      .invokeMethod("cancel", List{self->id})
      .onComplete([](const async::Future<Value>&) {});  // the listener is gone either way
}

void EventChannel::setListenHandler(ListenHandler handler) {
  if (server_) {
    // Replacing the handler first stops the old server, so every active listen hears its end of
    // stream and has its cancel run.
    server_->stop();
    server_.reset();
  }
  if (handler) {
    // The server keeps the loop current at this call; sinks post their end handling to it.
    server_ = std::make_shared<Server>(*messenger_, name_, async::EventLoop::current());
    server_->serve(std::move(handler));
  }
}

}  // namespace jw::channels
