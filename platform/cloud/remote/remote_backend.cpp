/*
 * Implements RemoteBackend over one WebSocket that Impl reopens after every drop. Public methods
 * run on any thread and post their work to Impl's TaskLoop, where the connection state and calls_
 * are kept, and replies are matched to requests by id. Each connection has a generation number,
 * and socket events or heartbeat checks from an older one are ignored. Watches and reachability
 * listeners are shared across threads under callbackMutex_, and each watch keeps the newest commit
 * sequence it heard so that a reconnect resumes it with "after".
 */
#include "platform/cloud/remote/remote_backend.h"

#include <atomic>
#include <map>
#include <mutex>
#include <random>

#include "platform/cloud/backend/secure_random.h"
#include "platform/cloud/remote/task_loop.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::remote {
namespace {

using backend::CloudError;
using backend::Outcome;
using channels::List;
using channels::Map;
using channels::Value;

CloudError unavailable() {
  return CloudError("unavailable", "The cloud service cannot be reached");
}

}  // namespace

class RemoteBackend::Impl : public std::enable_shared_from_this<Impl> {
 public:
  explicit Impl(RemoteBackendOptions options)
      : options_(std::move(options)), retryDelay_(options_.firstRetry) {}

  // The loop's work. Every member below is touched only on the loop, except where noted.
  struct Call {
    Map request;
    std::function<void(Outcome<Value>)> done;
    bool resend = false;  // kept across a reconnect instead of failing
  };
  struct Watch {
    std::string token;
    std::string collection;
    std::function<void(std::vector<backend::DocumentChange>)> onChange;
    std::optional<std::int64_t> seq;  // the newest commit the service said it considered
    std::uint64_t sentOn = 0;         // the connection it was last sent on
  };

  void connect() {
    // onLoop wraps each handler so that it runs on the loop, only while Impl still exists, and
    // only if no newer connection has started since this one; events from a replaced socket are
    // dropped.
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<Impl> weak = weak_from_this();
    auto onLoop = [weak, generation](auto work) {
      return [weak, generation, work](auto&&... args) {
        if (auto self = weak.lock()) {
          self->loop_.post([self, generation, work, args...]() mutable {
            if (self->generation_ == generation) {
              work(*self, std::move(args)...);
            }
          });
        }
      };
    };
    socket_ = openWebSocket(
        options_.endpoint,
        WebSocket::Handlers{
            onLoop([](Impl& self) { self.onOpen(); }),
            onLoop([](Impl& self, channels::Bytes message) { self.onMessage(message); }),
            onLoop([](Impl& self, std::string) { self.onClosed(); })});
  }

  void onOpen() {
    open_ = true;
    lastHeard_ = Clock::now();
    // A successful open resets the backoff, so the next drop waits about firstRetry again.
    retryDelay_ = options_.firstRetry;
    checkHeartbeat(generation_);
    // Watches first, so that they hear every commit sent after them, then the calls in order.
    std::lock_guard lock(callbackMutex_);
    for (auto& [id, watch] : watches_) {
      sendWatch(id, watch);
    }
    for (const auto& [id, call] : calls_) {
      socket_->send(wire::encodeMessage(call.request));
    }
    setReachable(true);
  }

  // Every half heartbeat while the connection is open.
  void checkHeartbeat(std::uint64_t generation) {
    if (!open_ || generation != generation_) {
      return;
    }
    const auto silence = Clock::now() - lastHeard_;
    if (silence >= 2 * options_.heartbeat) {
      // Bumping the generation first drops the old socket's own later onClosed, which would
      // otherwise fail the calls and schedule a reconnect twice.
      ++generation_;  // whatever the old connection still had under way is ignored
      onClosed();
      return;
    }
    // With a 15000 ms heartbeat the check runs every 7500 ms: from 15 s of silence a ping is sent,
    // which lastHeard_ is refreshed by any reply, and from 30 s the connection is dropped.
    if (silence >= options_.heartbeat) {
      call("ping", Map{}, false, [](auto) {});
    }
    loop_.postAfter(options_.heartbeat / 2, [weak = weak_from_this(), generation] {
      if (auto self = weak.lock()) {
        self->checkHeartbeat(generation);
      }
    });
  }

  void onClosed() {
    open_ = false;
    socket_.reset();
    // Calls kept with resend stay in calls_ so the next onOpen sends them again under the same id;
    // every other pending call fails "unavailable" now.
    for (auto it = calls_.begin(); it != calls_.end();) {
      if (it->second.resend) {
        ++it;
        continue;
      }
      auto done = std::move(it->second.done);
      it = calls_.erase(it);
      done(unavailable());
    }
    setReachable(false);
    // With retryDelay_ at 250 ms the wait is 200 to 300 ms, and the next delay becomes 500 ms,
    // doubling each time until it reaches longestRetry (16000 doubles to 32000, held at 30000).
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    const auto wait = std::chrono::milliseconds(
        static_cast<std::int64_t>(static_cast<double>(retryDelay_.count()) * jitter(random_)));
    retryDelay_ = std::min(retryDelay_ * 2, options_.longestRetry);
    loop_.postAfter(wait, [weak = weak_from_this()] {
      if (auto self = weak.lock()) {
        self->connect();
      }
    });
  }

  void onMessage(const channels::Bytes& bytes) {
    // Any message counts as a sign of life for checkHeartbeat, even one that cannot be decoded.
    lastHeard_ = Clock::now();
    try {
      const Map message = wire::decodeMessage(bytes);
      if (const Value* push = message.find("push")) {
        onPush(push->asInt(), wire::intField(message, "seq"), wire::listField(message, "changes"));
        return;
      }
      if (message.contains("notice")) {
        return;  // the service is going away; its close follows
      }
      // A reply to an unknown id, such as one already failed by onClosed, is ignored.
      const auto found = calls_.find(wire::intField(message, "id"));
      if (found == calls_.end()) {
        return;
      }
      auto done = std::move(found->second.done);
      calls_.erase(found);
      if (const Value* error = message.find("error")) {
        done(wire::errorFrom(*error));
      } else {
        done(Outcome<Value>(*message.find("result")));
      }
    } catch (const std::exception&) {
      // A message this client cannot read: the service speaks another version. Nothing to do.
    }
  }

  void onPush(std::int64_t watchId, std::int64_t seq, const List& changes) {
    std::vector<backend::DocumentChange> decoded;
    for (const auto& change : changes) {
      decoded.push_back(wire::changeFrom(change));
    }
    std::lock_guard lock(callbackMutex_);
    const auto found = watches_.find(static_cast<backend::SubscriptionId>(watchId));
    if (found == watches_.end()) {
      return;
    }
    // The sequence only moves forward: with none yet, a push at 7 sets 7; with 9 held, a later
    // push at 7 leaves 9.
    found->second.seq = std::max(found->second.seq.value_or(seq), seq);
    // Called under callbackMutex_ so that unwatch cannot return while it runs; being recursive,
    // the mutex lets the callback itself call unwatch on this thread.
    found->second.onChange(std::move(decoded));
  }

  void sendWatch(backend::SubscriptionId id, Watch& watch) {
    // Records this connection so that watch() does not send it a second time when onOpen has
    // already done so.
    watch.sentOn = generation_;
    Map fields{{"watch", static_cast<std::int64_t>(id)},
               {"token", watch.token},
               {"collection", watch.collection}};
    // Resumes from the last commit heard, so the service sends only what came after it.
    if (watch.seq) {
      fields.set("after", *watch.seq);
    }
    call("watch", std::move(fields), false, [weak = weak_from_this(), id](Outcome<Value> outcome) {
      auto self = weak.lock();
      if (!self) {
        return;
      }
      std::lock_guard lock(self->callbackMutex_);
      const auto found = self->watches_.find(id);
      if (found == self->watches_.end()) {
        return;
      }
      if (outcome.ok()) {
        const auto seq = wire::intField(outcome.value().asMap(), "seq");
        found->second.seq = std::max(found->second.seq.value_or(seq), seq);
      } else if (outcome.error().code() != "unavailable") {
        self->watches_.erase(found);  // a refused watch calls nothing
      }
    });
  }

  // Sends a request (on the loop). Unless `resend`, a call made or left unanswered while the
  // service is unreachable fails "unavailable".
  void call(const char* op, Map fields, bool resend, std::function<void(Outcome<Value>)> done) {
    // A resend call made while closed is stored unsent and goes out on the next onOpen.
    if (!open_ && !resend) {
      done(unavailable());
      return;
    }
    Map request{{"v", wire::kProtocolVersion}, {"id", nextCall_}, {"op", op}};
    for (auto& [key, value] : fields) {
      request.set(key, std::move(value));
    }
    if (open_) {
      socket_->send(wire::encodeMessage(request));
    }
    calls_.emplace(nextCall_++, Call{std::move(request), std::move(done), resend});
  }

  void setReachable(bool reachable) {
    // Listeners hear only real changes: a second setReachable(false) in a row calls nobody.
    if (reachable_.exchange(reachable) == reachable) {
      return;
    }
    std::lock_guard lock(callbackMutex_);
    for (const auto& [id, onChange] : reachabilityWatches_) {
      onChange(reachable);
    }
  }

  // Posts a call from any thread; the reply is decoded on the loop.
  template <typename T, typename Decode>
  void post(const char* op, Map fields, bool resend, backend::Reply<T> reply, Decode decode) {
    loop_.post([weak = weak_from_this(), op, fields = std::move(fields), resend,
                reply = std::move(reply), decode]() mutable {
      auto self = weak.lock();
      if (!self) {
        return;
      }
      self->call(op, std::move(fields), resend, [reply, decode](Outcome<Value> outcome) {
        if (!outcome.ok()) {
          reply(outcome.error());
          return;
        }
        try {
          // A decode that throws CloudError, as for a malformed result, reaches the caller as that
          // error instead of a value.
          reply(Outcome<T>(decode(outcome.value())));
        } catch (const CloudError& error) {
          reply(error);
        }
      });
    });
  }

  using Clock = std::chrono::steady_clock;
  RemoteBackendOptions options_;
  std::unique_ptr<WebSocket> socket_;
  Clock::time_point lastHeard_;
  std::uint64_t generation_ = 0;
  bool open_ = false;
  std::chrono::milliseconds retryDelay_;
  std::minstd_rand random_{std::random_device{}()};
  // Ordered by id so that onOpen resends the kept calls in the order they were made.
  std::map<std::int64_t, Call> calls_;  // by id: sent again in order
  std::int64_t nextCall_ = 1;
  std::atomic<bool> reachable_{false};

  // Any thread. Held while a watch's callback runs, so that unwatch() returns only once it
  // cannot run any more.
  std::recursive_mutex callbackMutex_;
  std::map<backend::SubscriptionId, Watch> watches_;
  std::map<backend::SubscriptionId, std::function<void(bool)>> reachabilityWatches_;
  std::atomic<backend::SubscriptionId> nextWatch_{1};

  // Last: its thread stops first, while everything it uses still exists.
  TaskLoop loop_;
};

RemoteBackend::RemoteBackend(RemoteBackendOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
  // Connecting starts on the loop, so the constructor returns before any network work begins.
  impl_->loop_.post([impl = impl_.get()] { impl->connect(); });
}

RemoteBackend::~RemoteBackend() {
  // Stopping the loop first means no loop task touches socket_ while it is reset here.
  impl_->loop_.stop();
  impl_->socket_.reset();
}

void RemoteBackend::createUser(std::string email, std::string password,
                               backend::Reply<backend::Session> reply) {
  impl_->post<backend::Session>("createUser", Map{{"email", email}, {"password", password}}, false,
                                std::move(reply), wire::sessionFrom);
}

void RemoteBackend::signIn(std::string email, std::string password,
                           backend::Reply<backend::Session> reply) {
  impl_->post<backend::Session>("signIn", Map{{"email", email}, {"password", password}}, false,
                                std::move(reply), wire::sessionFrom);
}

void RemoteBackend::signOut(std::string token) {
  // Kept until the service hears it: an ended session must not stay valid.
  impl_->post<std::monostate>(
      "signOut", Map{{"token", token}}, true, [](auto) {},
      [](const Value&) { return std::monostate{}; });
}

void RemoteBackend::commit(std::string token, backend::SharedWrites writes,
                           backend::Reply<backend::CommitResult> reply) {
  List encoded;
  for (const auto& write : *writes) {
    encoded.push_back(wire::toValue(write));
  }
  // Chosen here and kept for every resend: the service applies a batch id once.
  Map fields{
      {"token", token}, {"batch", backend::secureRandomId(24)}, {"writes", std::move(encoded)}};
  impl_->loop_.post([weak = std::weak_ptr<Impl>(impl_), fields = std::move(fields),
                     reply = std::move(reply)]() mutable {
    auto self = weak.lock();
    if (!self) {
      return;
    }
    // A commit not yet sent is refused now instead of being kept; only one already sent is kept
    // across a reconnect.
    if (!self->open_) {
      reply(unavailable());  // never sent: the caller keeps it and sends it again later
      return;
    }
    self->call("commit", std::move(fields), true, [reply](Outcome<Value> outcome) {
      if (!outcome.ok()) {
        reply(outcome.error());
        return;
      }
      try {
        reply(wire::commitResultFrom(outcome.value()));
      } catch (const CloudError& error) {
        reply(error);
      }
    });
  });
}

void RemoteBackend::runQuery(std::string token, backend::Query query,
                             backend::Reply<std::vector<backend::Document>> reply) {
  impl_->post<std::vector<backend::Document>>(
      "query", Map{{"token", token}, {"query", wire::toValue(query)}}, false, std::move(reply),
      [](const Value& result) {
        std::vector<backend::Document> documents;
        if (!result.isList()) {
          throw CloudError("invalid-argument", "Malformed message: a query result is a list");
        }
        for (const auto& document : result.asList()) {
          documents.push_back(wire::documentFrom(document));
        }
        return documents;
      });
}

backend::SubscriptionId RemoteBackend::watch(
    std::string token, std::string collectionPath,
    std::function<void(std::vector<backend::DocumentChange>)> onChange) {
  // Reachability listeners and watches take their ids from the same counter, so unwatch can remove
  // either kind by id alone.
  const backend::SubscriptionId id = impl_->nextWatch_++;
  {
    std::lock_guard lock(impl_->callbackMutex_);
    // The watch is stored before the post, so a connection opening in between already sends it
    // from onOpen.
    impl_->watches_[id] =
        Impl::Watch{std::move(token), std::move(collectionPath), std::move(onChange), std::nullopt};
  }
  impl_->loop_.post([weak = std::weak_ptr<Impl>(impl_), id] {
    auto self = weak.lock();
    if (!self || !self->open_) {
      return;  // sent when the connection opens
    }
    std::lock_guard lock(self->callbackMutex_);
    if (const auto found = self->watches_.find(id);
        found != self->watches_.end() && found->second.sentOn != self->generation_) {
      self->sendWatch(id, found->second);
    }
  });
  return id;
}

backend::SubscriptionId RemoteBackend::watchReachability(std::function<void(bool)> onChange) {
  const backend::SubscriptionId id = impl_->nextWatch_++;
  std::lock_guard lock(impl_->callbackMutex_);
  impl_->reachabilityWatches_[id] = std::move(onChange);
  return id;
}

void RemoteBackend::unwatch(backend::SubscriptionId id) {
  bool wasWatch = false;
  {
    std::lock_guard lock(impl_->callbackMutex_);
    wasWatch = impl_->watches_.erase(id) > 0;
    impl_->reachabilityWatches_.erase(id);
  }
  if (wasWatch) {
    // Only a data watch is cancelled at the service; while closed nothing is sent, since the watch
    // is no longer stored to be resent.
    impl_->loop_.post([weak = std::weak_ptr<Impl>(impl_), id] {
      if (auto self = weak.lock(); self && self->open_) {
        self->call("unwatch", Map{{"watch", static_cast<std::int64_t>(id)}}, false, [](auto) {});
      }
    });
  }
}

bool RemoteBackend::reachable() const {
  return impl_->reachable_;
}

std::optional<Endpoint> RemoteBackend::parseAddress(const std::string& address) {
  if (address.empty()) {
    return std::nullopt;
  }
  constexpr std::string_view scheme = "wss://";
  // rfind from position 0 only matches at the start, so this is a prefix test.
  if (address.rfind(scheme, 0) != 0) {
    throw CloudError("invalid-argument", "The cloud service address must start with wss://");
  }
  std::string rest = address.substr(scheme.size());
  Endpoint endpoint;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    endpoint.path = rest.substr(slash);
    rest.resize(slash);
  }
  if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || *end != '\0' || value < 1 || value > 65535) {
      throw CloudError("invalid-argument", "The cloud service address has a bad port");
    }
    endpoint.port = static_cast<std::uint16_t>(value);
    rest.resize(colon);
  }
  if (rest.empty()) {
    throw CloudError("invalid-argument", "The cloud service address names no host");
  }
  endpoint.host = rest;
  return endpoint;
}

}  // namespace jw::cloud::remote
