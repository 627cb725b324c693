/*
 * Opens a TLS WebSocket to an Endpoint with Boost.Beast and reports its events through
 * WebSocket::Handlers. A Session moves through resolve, TCP connect, TLS handshake and WebSocket
 * handshake, each completion starting the next step, then keeps one read and at most one write
 * under way. Its state lives on a strand of the shared Network io_context. Handlers run under a
 * mutex that detach() also takes, so none runs once the BeastWebSocket is destroyed, though the
 * Session lives until its last pending completion ends.
 */
#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/cloud/remote/web_socket.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::remote {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace ssl = net::ssl;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// Bounds the TCP connect and the TLS handshake together, since the timer is set before connecting
// and only cleared once TLS is ready, and it also bounds the WebSocket handshake.
constexpr auto kConnectTimeout = std::chrono::seconds(15);
// Without a message or a ping's answer for this long the service is taken as gone.
constexpr auto kIdleTimeout = std::chrono::seconds(20);

// The network threads of every connection of the process, alive until the process ends: a few,
// so that a process with many connections is not held to one core; each connection keeps to a
// strand of its own.
class Network {
 public:
  // The pointer is never deleted, so the io_context and its detached threads are not torn down by
  // static destruction while they may still be running handlers.
  static Network& shared() {
    static Network* network = new Network();
    return *network;
  }
  net::io_context& io() { return io_; }

 private:
  // The work guard keeps io_.run() from returning while no operation is pending, so the threads
  // stay alive between connections.
  Network() : work_(net::make_work_guard(io_)) {
    // hardware_concurrency() may return 0, which the clamp turns into 1; a 16-core machine gets 4
    // threads.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) {
      std::thread([this] { io_.run(); }).detach();
    }
  }

  net::io_context io_;
  net::executor_work_guard<net::io_context::executor_type> work_;
};

// The connection's state, on its strand; outlives the WebSocket while handlers run.
class Session : public std::enable_shared_from_this<Session> {
 public:
  // tls_ is built before resolver_ and stream_, and stream_ is only emplaced in start() because it
  // holds a reference to the configured context.
  Session(Network& network, Endpoint endpoint, WebSocket::Handlers handlers)
      : strand_(net::make_strand(network.io())),
        endpoint_(std::move(endpoint)),
        handlers_(std::move(handlers)),
        tls_(ssl::context::tls_client),
        resolver_(strand_) {}

  // A TLS setup failure is not thrown to the caller: it is posted, so onClosed reaches the
  // handlers from the strand after the constructor has returned.
  void start() {
    try {
      tls_.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                       ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
      // An empty path means the system's default certificate store; otherwise the given PEM file
      // is the only source of trust.
      if (endpoint_.trustedAuthorities.empty()) {
        tls_.set_default_verify_paths();
      } else {
        tls_.load_verify_file(endpoint_.trustedAuthorities.string());
      }
      tls_.set_verify_mode(ssl::verify_peer);
    } catch (const std::exception& error) {
      net::post(strand_, [self = shared_from_this(), why = std::string(error.what())] {
        self->finish("the trusted authorities cannot be read: " + why);
      });
      return;
    }
    stream_.emplace(strand_, tls_);
    resolver_.async_resolve(
        endpoint_.host, std::to_string(endpoint_.port),
        [self = shared_from_this()](beast::error_code error, tcp::resolver::results_type found) {
          self->onResolved(error, found);
        });
  }

  // Posting to the strand lets any thread send. A message sent before the connection opens waits
  // in outbox_ until onOpen flushes it; after finish it is dropped.
  void send(channels::Bytes message) {
    net::post(strand_, [self = shared_from_this(), message = std::move(message)]() mutable {
      if (self->closed_) {
        return;
      }
      self->outbox_.push_back(std::move(message));
      self->writeNext();
    });
  }

  // Called by the WebSocket's destructor: no handler runs after it returns.
  void detach() {
    {
      std::lock_guard lock(handlerMutex_);
      detached_ = true;
    }
    // The socket is closed on the strand, as all stream work is. The read that then fails calls
    // finish, but the handlers stay silent because detached_ is set.
    net::post(strand_, [self = shared_from_this()] {
      if (!self->closed_ && self->stream_) {
        beast::error_code ignored;
        beast::get_lowest_layer(*self->stream_).socket().close(ignored);
      }
    });
  }

 private:
  void onResolved(beast::error_code error, const tcp::resolver::results_type& found) {
    if (error) {
      finish("the service's address cannot be resolved: " + error.message());
      return;
    }
    beast::get_lowest_layer(*stream_).expires_after(kConnectTimeout);
    beast::get_lowest_layer(*stream_).async_connect(
        found, [self = shared_from_this()](beast::error_code error, const tcp::endpoint&) {
          self->onConnected(error);
        });
  }

  void onConnected(beast::error_code error) {
    if (error) {
      finish("cannot connect: " + error.message());
      return;
    }
    // Requests are small: none waits for the acknowledgement of the one before.
    beast::error_code ignored;
    // Turns off Nagle's algorithm, so a small request is written at once instead of being held
    // back while an earlier one is unacknowledged.
    beast::get_lowest_layer(*stream_).socket().set_option(tcp::no_delay(true), ignored);
    // The certificate must name the host we asked for.
    if (!SSL_set_tlsext_host_name(stream_->next_layer().native_handle(), endpoint_.host.c_str())) {
      finish("cannot name the host for TLS");
      return;
    }
    stream_->next_layer().set_verify_callback(ssl::host_name_verification(endpoint_.host));
    stream_->next_layer().async_handshake(
        ssl::stream_base::client,
        [self = shared_from_this()](beast::error_code error) { self->onTlsReady(error); });
  }

  void onTlsReady(beast::error_code error) {
    if (error) {
      finish("the TLS handshake failed: " + error.message());
      return;
    }
    beast::get_lowest_layer(*stream_).expires_never();
    // Hands timing to the WebSocket stream: 15 s for its handshake, 20 s idle, with keep-alive
    // pings on, so a quiet but live peer is pinged instead of dropped.
    stream_->set_option(websocket::stream_base::timeout{kConnectTimeout, kIdleTimeout, true});
    // Incoming messages larger than the protocol's limit fail the read, which ends the connection
    // through finish.
    stream_->read_message_max(wire::kMaxMessageBytes);
    stream_->binary(true);
    stream_->async_handshake(
        endpoint_.host, endpoint_.path,
        [self = shared_from_this()](beast::error_code error) { self->onOpen(error); });
  }

  void onOpen(beast::error_code error) {
    if (error) {
      finish("the WebSocket handshake failed: " + error.message());
      return;
    }
    open_ = true;
    call([&] { handlers_.onOpen(); });
    readNext();
    // Flushes whatever send() queued while the handshakes were still running.
    writeNext();
  }

  void readNext() {
    stream_->async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) {
        self->finish(error == websocket::error::closed
                         ? "the service closed the connection"
                         : "the connection broke: " + error.message());
        return;
      }
      // The bytes are copied out and the buffer emptied before the handler runs, so the same
      // buffer can take the next message.
      const auto data = self->buffer_.cdata();
      const auto* begin = static_cast<const std::uint8_t*>(data.data());
      channels::Bytes message(begin, begin + data.size());
      self->buffer_.consume(self->buffer_.size());
      self->call([&] { self->handlers_.onMessage(std::move(message)); });
      self->readNext();
    });
  }

  // Beast allows only one async_write at a time, so writing_ chains them. The front message stays
  // in outbox_ until its write completes, keeping the buffer valid.
  void writeNext() {
    if (!open_ || writing_ || outbox_.empty() || closed_) {
      return;
    }
    writing_ = true;
    stream_->async_write(net::buffer(outbox_.front()),
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                           self->writing_ = false;
                           if (error) {
                             self->finish("the connection broke: " + error.message());
                             return;
                           }
                           self->outbox_.pop_front();
                           self->writeNext();
                         });
  }

  // Only the first call acts, so a read and a write failing together report a single onClosed.
  // Closing the socket makes any pending operation complete with an error, which then returns here
  // early.
  void finish(const std::string& why) {
    if (closed_) {
      return;
    }
    closed_ = true;
    outbox_.clear();
    if (stream_) {
      beast::error_code ignored;
      beast::get_lowest_layer(*stream_).socket().close(ignored);
    }
    call([&] { handlers_.onClosed(why); });
  }

  template <typename Call>
  void call(Call handler) {
    // Holding the mutex while the handler runs lets detach() wait for a handler already running
    // and keeps later ones from starting.
    std::lock_guard lock(handlerMutex_);
    if (!detached_) {
      handler();
    }
  }

  net::strand<net::io_context::executor_type> strand_;
  Endpoint endpoint_;
  WebSocket::Handlers handlers_;
  ssl::context tls_;
  tcp::resolver resolver_;
  std::optional<websocket::stream<beast::ssl_stream<beast::tcp_stream>>> stream_;
  beast::flat_buffer buffer_;
  std::deque<channels::Bytes> outbox_;
  bool open_ = false;
  bool writing_ = false;
  bool closed_ = false;
  std::mutex handlerMutex_;
  bool detached_ = false;
};

class BeastWebSocket final : public WebSocket {
 public:
  BeastWebSocket(const Endpoint& endpoint, Handlers handlers)
      : session_(std::make_shared<Session>(Network::shared(), endpoint, std::move(handlers))) {
    session_->start();
  }
  // Only detaches: the Session is shared with its pending completions and ends when the last of
  // them has run.
  ~BeastWebSocket() override { session_->detach(); }
  void send(channels::Bytes message) override { session_->send(std::move(message)); }

 private:
  std::shared_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<WebSocket> openWebSocket(const Endpoint& endpoint, WebSocket::Handlers handlers) {
  return std::make_unique<BeastWebSocket>(endpoint, std::move(handlers));
}

}  // namespace jw::cloud::remote
