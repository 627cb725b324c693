#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/channels/value.h"

namespace jw::cloud::remote {

// Where the cloud service listens. The service's certificate must chain to one of the
// authorities in `trustedAuthorities` (a PEM file), or to the system's when that is empty, and
// name `host`.
struct Endpoint {
  std::string host;
  std::uint16_t port = 443;
  std::string path = "/";
  std::filesystem::path trustedAuthorities;
};

// One WebSocket over TLS to the service, binary messages only, answering the service's pings. The
// handlers are called from a network thread: onOpen once connected, onMessage per message,
// then onClosed exactly once (also when connecting fails). None is called once the object is
// destroyed. Thread-safe.
class WebSocket {
 public:
  struct Handlers {
    std::function<void()> onOpen;
    std::function<void(channels::Bytes message)> onMessage;
    std::function<void(std::string why)> onClosed;
  };

  virtual ~WebSocket() = default;
  // Queued; sent in order once open. Dropped after the connection closed.
  virtual void send(channels::Bytes message) = 0;
};

// Starts connecting (the native client on Boost.Beast, the Windows one on WinHTTP).
std::unique_ptr<WebSocket> openWebSocket(const Endpoint& endpoint, WebSocket::Handlers handlers);

}  // namespace jw::cloud::remote
