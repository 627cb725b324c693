#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/channels/value.h"

namespace jw::cloud::server {

struct ServiceContext;

// One client's TLS connection: first an HTTP request, either the WebSocket upgrade (then the
// client's requests, answered in order, and its live queries' pushes) or GET /health. Its
// handlers run on its socket's strand, one at a time, on any of the network threads; database
// work goes to the database workers, one request of the client at a time, and comes back.
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  ClientConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
                   ServiceContext& context);
  ~ClientConnection();

  void start();
  // Thread-safe: encodes a message here and queues it on the strand, in call order; dropped
  // once the connection is closing.
  void send(const channels::Map& message);
  // Thread-safe: tells the client to reconnect elsewhere and closes once everything queued is
  // sent.
  void goAway();

 private:
  void onHandshake(boost::beast::error_code error);
  void onHttpRequest(boost::beast::error_code error);
  void answerHealth();
  void readNext();
  void onMessage(boost::beast::error_code error, std::size_t bytes);
  void dispatch(const channels::Map& request);
  void startWatch(std::int64_t id, const channels::Map& request);
  // Whether the start `ticket` of the watch is still the one wanted; it is over from then on.
  bool finishStart(std::int64_t watchId, std::uint64_t ticket);
  void refuse(std::int64_t id, const std::string& code, const std::string& message, bool fatal);
  void writeNext();
  // Queued behind the messages sent before it.
  void closeAfterWrites(boost::beast::websocket::close_code code);

  boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>> stream_;
  ServiceContext& context_;
  std::uint64_t poolKey_;  // its requests run one at a time, in order
  std::string address_;
  boost::beast::flat_buffer buffer_;
  boost::beast::http::request<boost::beast::http::string_body> request_;
  std::deque<std::shared_ptr<channels::Bytes>> outbox_;
  bool writing_ = false;
  bool open_ = false;
  bool closing_ = false;
  std::optional<boost::beast::websocket::close_code> closeWhenSent_;
  // Watch id -> the ticket of its start under way, if any; an unwatch withdraws it.
  std::map<std::int64_t, std::uint64_t> startingWatches_;
  std::uint64_t watchStarts_ = 0;
};

}  // namespace jw::cloud::server
