/*
 * Serves one client over TLS. After the handshake it reads a single HTTP request: a plain request
 * is answered with /health or 404 and then shut down, while an upgrade becomes a binary WebSocket.
 * Each message is decoded and dispatched. Pings are answered at once, watches go through the
 * fanout, commits go to context_.commits, and other known requests go to context_.pool; both take
 * poolKey_, so one connection's tasks run in order. Replies from any thread pass through send(),
 * which moves onto the stream's executor. There outbox_ and writing_ keep a single write in
 * flight, and closeWhenSent_ closes the stream once the outbox is empty. The object lives while
 * some pending handler holds shared_from_this().
 */
#include "platform/cloud/server/client_connection.h"

#include <boost/asio/post.hpp>
#include <chrono>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/server/log.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/service_context.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace websocket = beast::websocket;
using backend::CloudError;
using channels::Map;
using channels::Value;

// A client that neither sends nor answers a ping for this long is gone.
constexpr auto kIdleTimeout = std::chrono::seconds(30);
// This bounds both the TLS handshake with the HTTP request read, and later the WebSocket
// handshake.
constexpr auto kHandshakeTimeout = std::chrono::seconds(30);

}  // namespace

ClientConnection::ClientConnection(net::ip::tcp::socket socket, net::ssl::context& tls,
                                   ServiceContext& context)
    : stream_(std::move(socket), tls), context_(context), poolKey_(context.nextConnection++) {
  // The error is ignored. address_ only feeds log lines and request handling.
  beast::error_code ignored;
  address_ =
      beast::get_lowest_layer(stream_).socket().remote_endpoint(ignored).address().to_string();
  ++context_.counters.connections;
}

ClientConnection::~ClientConnection() {
  context_.commits.forget(poolKey_);
  // This undoes the count added in the constructor.
  --context_.counters.connections;
}

void ClientConnection::start() {
  // This deadline covers the handshake and the HTTP read. It is lifted once the request asks for
  // an upgrade.
  beast::get_lowest_layer(stream_).expires_after(kHandshakeTimeout);
  stream_.next_layer().async_handshake(
      net::ssl::stream_base::server,
      beast::bind_front_handler(&ClientConnection::onHandshake, shared_from_this()));
}

void ClientConnection::onHandshake(beast::error_code error) {
  if (error) {
    return;
  }
  // The request is read on the TLS layer, beneath the WebSocket, so a plain HTTP request can still
  // be answered.
  http::async_read(stream_.next_layer(), buffer_, request_,
                   [self = shared_from_this()](beast::error_code error, std::size_t) {
                     self->onHttpRequest(error);
                   });
}

void ClientConnection::onHttpRequest(beast::error_code error) {
  if (error) {
    return;
  }
  if (!websocket::is_upgrade(request_)) {
    answerHealth();
    return;
  }
  beast::get_lowest_layer(stream_).expires_never();
  // From here the WebSocket timeouts apply. With pings enabled, a silent but live client is pinged
  // before the idle time runs out.
  stream_.set_option(websocket::stream_base::timeout{kHandshakeTimeout, kIdleTimeout, true});
  // A larger message fails the read with message_too_big, which is counted below.
  stream_.read_message_max(wire::kMaxMessageBytes);
  stream_.binary(true);
  stream_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
    if (error) {
      return;
    }
    // send() and writeNext() drop or hold everything while open_ is false, so it is set before the
    // first read and write.
    self->open_ = true;
    self->context_.open.add(self);
    self->readNext();
    self->writeNext();
  });
}

void ClientConnection::answerHealth() {
  // The response is shared with the write handler so that it outlives async_write.
  auto response = std::make_shared<http::response<http::string_body>>();
  response->version(request_.version());
  // Exactly one HTTP request per connection: after the reply the TLS session is shut down.
  response->keep_alive(false);
  if (request_.method() == http::verb::get && request_.target() == "/health") {
    response->result(http::status::ok);
    response->set(http::field::content_type, "application/json");
    response->body() = context_.counters.json(context_.stopping);
  } else {
    response->result(http::status::not_found);
    response->set(http::field::content_type, "text/plain");
    response->body() = "Not found\n";
  }
  response->prepare_payload();
  http::async_write(stream_.next_layer(), *response,
                    [self = shared_from_this(), response](beast::error_code, std::size_t) {
                      self->stream_.next_layer().async_shutdown([self](beast::error_code) {});
                    });
}

void ClientConnection::readNext() {
  // The previous message was already copied out in onMessage, so the buffer is cleared before
  // reuse.
  buffer_.consume(buffer_.size());
  stream_.async_read(buffer_,
                     beast::bind_front_handler(&ClientConnection::onMessage, shared_from_this()));
}

void ClientConnection::onMessage(beast::error_code error, std::size_t) {
  // Any read error, including the client's close, ends the connection: it leaves the open set and
  // all its watches. No new read is started, so the object goes away with its last handler.
  if (error) {
    if (error == websocket::error::message_too_big) {
      ++context_.counters.refusedMessages;
      logLine(LogLevel::info, "refused a message larger than the limit from " + address_);
    }
    open_ = false;
    context_.open.remove(this);
    context_.fanout.removeAll(this);
    return;
  }
  // Text frames are refused fatally, since the protocol is binary only.
  if (!stream_.got_binary()) {
    refuse(0, "invalid-argument", "Messages are binary", true);
    return;
  }
  const auto data = buffer_.cdata();
  const auto* begin = static_cast<const std::uint8_t*>(data.data());
  Map request;
  try {
    request = wire::decodeMessage(channels::Bytes(begin, begin + data.size()));
  } catch (const CloudError& failure) {
    refuse(0, failure.code(), failure.message(), true);
    return;
  }
  // The next read starts as soon as dispatch has posted its work, so one client can have several
  // requests in flight, ordered by the pool.
  dispatch(request);
  readNext();
}

void ClientConnection::dispatch(const Map& request) {
  // Id 0 stands for refusals of messages that have no usable id.
  const Value* id = request.find("id");
  if (id == nullptr || !id->isInt()) {
    refuse(0, "invalid-argument", "Malformed message: a request has an integer \"id\"", true);
    return;
  }
  const Value* version = request.find("v");
  // A version mismatch is answered but not fatal.
  if (version == nullptr || !version->isInt() || version->asInt() != wire::kProtocolVersion) {
    refuse(id->asInt(), "failed-precondition",
           "This service speaks protocol version " + std::to_string(wire::kProtocolVersion), false);
    return;
  }
  const Value* op = request.find("op");
  if (op == nullptr || !op->isString()) {
    refuse(id->asInt(), "invalid-argument", "Malformed message: a request has a text \"op\"",
           false);
    return;
  }
  // Pings are answered even while stopping, because they come before the stopping check.
  if (op->asString() == "ping") {
    send(replyOf(id->asInt(), Value()));
    return;
  }
  if (context_.stopping) {
    refuse(id->asInt(), "unavailable", "The service is stopping", false);
    return;
  }
  if (op->asString() == "watch") {
    startWatch(id->asInt(), request);
  } else if (op->asString() == "unwatch") {
    const Value* watch = request.find("watch");
    if (watch != nullptr && watch->isInt()) {
      // Erasing the pending start makes its later finishStart fail, so a watch unwatched while it
      // starts is never added.
      startingWatches_.erase(watch->asInt());
      context_.fanout.remove(this, watch->asInt());
    }
    send(replyOf(id->asInt(), Value()));
  } else if (op->asString() == "commit") {
    context_.commits.post(poolKey_, request,
                          [self = shared_from_this()](const Map& reply) { self->send(reply); });
  } else if (RequestHandler::handles(op->asString())) {
    // The request is copied into the task, which runs on a pool thread with a database connection
    // and sends whatever the handler returns.
    context_.pool.post(poolKey_, [self = shared_from_this(), request](PgConnection& db) {
      self->send(self->context_.handler.handle(db, request, self->address_));
    });
  } else {
    // An unknown op is answered but not fatal.
    refuse(id->asInt(), "invalid-argument", "Unknown request \"" + op->asString() + "\"", false);
  }
}

void ClientConnection::startWatch(std::int64_t id, const Map& request) {
  std::int64_t watchId = 0;
  std::string token;
  std::string collection;
  std::optional<std::int64_t> after;
  try {
    // Missing or mistyped fields are refused before any database work, and no request is counted.
    watchId = wire::intField(request, "watch");
    token = wire::textField(request, "token");
    collection = wire::textField(request, "collection");
    if (request.contains("after")) {
      after = wire::intField(request, "after");
    }
  } catch (const CloudError& failure) {
    refuse(id, failure.code(), failure.message(), false);
    return;
  }
  ++context_.counters.requests;
  // Starting watch 5 twice gives tickets 1 and 2. When the first start finishes, it finds 2 and
  // does not register, though it still replies.
  const std::uint64_t ticket = ++watchStarts_;
  startingWatches_[watchId] = ticket;
  // The starting point is read in the same task as the authentication: the client's later
  // requests (the query that fills the watched view first of all) run after it (the pool runs a
  // connection's tasks in order), so none of them reads a commit that the watch would begin after.
  context_.pool.post(poolKey_, [self = shared_from_this(), id, watchId, ticket, token, collection,
                                after](PgConnection& db) {
    try {
      const Caller caller = self->context_.accounts.authenticate(db, token);
      backend::validateCollectionPath(collection);
      backend::requireInsideUser(collection, caller.uid);
      const std::int64_t latest = self->context_.documents.latestSeq(db, caller.uid);
      // With latest at 80, after 70 replays the commits after 70 up to 80. After 90 is clamped to
      // 80 and replays nothing.
      const std::int64_t start = after ? std::min(*after, latest) : latest;
      auto replay = start < latest ? self->context_.documents.changes(db, caller.uid, start, latest,
                                                                      collection)
                                   : std::vector<LoggedChange>{};
      logLine(LogLevel::info, "watch uid=" + caller.uid + " ok" +
                                  (after ? " resumed=" + std::to_string(replay.size()) : ""));
      // Back on the stream's executor, where startingWatches_ and open_ are read and changed.
      net::post(self->stream_.get_executor(), [self, id, watchId, ticket, caller, collection,
                                               latest, replay = std::move(replay)] {
        // Unless unwatched, started again or closed meanwhile. The reply's number tells the
        // client it has heard everything up to it: it follows the replay, lest a connection
        // lost in between skip the replay on resuming.
        if (self->finishStart(watchId, ticket) && self->open_) {
          self->context_.fanout.add(self, watchId, caller, collection, replay, latest);
        }
        // The reply goes out even when the watch was not added. send() drops it if the connection
        // has closed.
        self->send(replyOf(id, Map{{"seq", latest}}));
      });
    } catch (const CloudError& failure) {
      ++self->context_.counters.failedRequests;
      logLine(LogLevel::info, "watch " + failure.code());
      net::post(self->stream_.get_executor(), [self, id, watchId, ticket, failure] {
        // Only the current start removes anything under this id, dropping an earlier registration
        // that a restart would replace.
        if (self->finishStart(watchId, ticket)) {
          self->context_.fanout.remove(self.get(), watchId);
        }
        self->send(errorReplyOf(id, failure));
      });
    }
  });
}

// True only for the latest start of this watch id. It consumes the entry, so a second call returns
// false.
bool ClientConnection::finishStart(std::int64_t watchId, std::uint64_t ticket) {
  const auto found = startingWatches_.find(watchId);
  if (found == startingWatches_.end() || found->second != ticket) {
    return false;
  }
  startingWatches_.erase(found);
  return true;
}

// Every refusal is counted and logged. A fatal one closes with policy_error only after the error
// reply is written.
void ClientConnection::refuse(std::int64_t id, const std::string& code, const std::string& message,
                              bool fatal) {
  ++context_.counters.refusedMessages;
  logLine(LogLevel::info, "refused a message from " + address_ + ": " + code);
  send(errorReplyOf(id, CloudError(code, message)));
  if (fatal) {
    closeAfterWrites(websocket::close_code::policy_error);
  }
}

void ClientConnection::send(const Map& message) {
  // Encoding happens on the calling thread. Only the shared bytes move to the executor.
  net::post(stream_.get_executor(),
            [self = shared_from_this(),
             bytes = std::make_shared<channels::Bytes>(wire::encodeMessage(message))] {
              // Once a close is requested, later messages are dropped, so the close follows the
              // last message queued before it.
              if (!self->open_ || self->closing_ || self->closeWhenSent_) {
                return;
              }
              self->outbox_.push_back(bytes);
              self->writeNext();
            });
}

void ClientConnection::goAway() {
  // A reconnect notice, then a going-away close after it has been written.
  send(Map{{"v", wire::kProtocolVersion}, {"notice", "reconnect"}});
  closeAfterWrites(websocket::close_code::going_away);
}

void ClientConnection::closeAfterWrites(websocket::close_code code) {
  net::post(stream_.get_executor(), [self = shared_from_this(), code] {
    // The first requested close code wins over later ones.
    if (!self->closeWhenSent_) {
      self->closeWhenSent_ = code;
    }
    self->writeNext();
  });
}

void ClientConnection::writeNext() {
  // Only one write is in flight at a time. Each completion calls writeNext again for the next
  // message.
  if (writing_ || !open_ || closing_) {
    return;
  }
  if (outbox_.empty()) {
    // The close is sent only once the outbox has drained.
    if (closeWhenSent_) {
      closing_ = true;
      stream_.async_close(*closeWhenSent_, [self = shared_from_this()](beast::error_code) {});
    }
    return;
  }
  writing_ = true;
  stream_.async_write(net::buffer(*outbox_.front()),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        self->writing_ = false;
                        // On error the outbox stays and writing stops. The failing read ends the
                        // connection.
                        if (error) {
                          return;
                        }
                        // The front is popped only now, because the write's buffer points into it.
                        self->outbox_.pop_front();
                        self->writeNext();
                      });
}

}  // namespace jw::cloud::server
