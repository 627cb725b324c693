#include <windows.h>
// After windows.h:
#include <winhttp.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/cloud/remote/web_socket.h"
#include "platform/cloud/remote/windows_authorities.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::remote {
namespace {

constexpr int kConnectTimeoutMs = 15000;  // resolving, connecting, and each step of the upgrade

std::wstring wide(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

class Handle {
 public:
  Handle() = default;
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  void reset(HINTERNET handle = nullptr) {
    if (handle_ != nullptr) {
      WinHttpCloseHandle(handle_);
    }
    handle_ = handle;
  }
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_ = nullptr;
};

// One connection and its two threads (a reader, which also connects, and a writer), which own
// it together: it ends when both have. Closing a WinHTTP WebSocket handle does not end a
// receive blocked on it everywhere (not under Wine), so a socket given up on is shut down
// instead: the service answers the close and the reader's receive returns. Thread-safe.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Endpoint endpoint, WebSocket::Handlers handlers)
      : endpoint_(std::move(endpoint)), handlers_(std::move(handlers)) {}

  void start() {
    std::thread([self = shared_from_this()] { self->read(); }).detach();
  }

  void send(channels::Bytes message) {
    {
      std::lock_guard lock(mutex_);
      if (closed_ || stopping_) {
        return;
      }
      outbox_.push_back(std::move(message));
    }
    wake_.notify_all();
  }

  // No handler runs once this returns; the connection closes behind the caller's back.
  void detach() {
    {
      std::lock_guard lock(handlerMutex_);
      detached_ = true;
    }
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
  }

 private:
  void read() {
    std::string why = connect();
    if (why.empty()) {
      call([&] { handlers_.onOpen(); });
      std::thread([self = shared_from_this()] { self->write(); }).detach();
      why = readMessages();
    }
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      outbox_.clear();
    }
    wake_.notify_all();
    call([&] { handlers_.onClosed(why); });
  }

  // Empty once the WebSocket is open, else why not.
  std::string connect() {
    session_.reset(WinHttpOpen(L"Jotwell", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session_) {
      return "WinHTTP cannot start";
    }
    WinHttpSetTimeouts(session_.get(), kConnectTimeoutMs, kConnectTimeoutMs, kConnectTimeoutMs,
                       kConnectTimeoutMs);
    const std::wstring host = wide(endpoint_.host);
    connection_.reset(WinHttpConnect(session_.get(), host.c_str(), endpoint_.port, 0));
    Handle request;
    if (connection_) {
      request.reset(WinHttpOpenRequest(connection_.get(), L"GET", wide(endpoint_.path).c_str(),
                                       nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                       WINHTTP_FLAG_SECURE));
    }
    if (!request) {
      return "cannot open a request to the service";
    }
    std::optional<WindowsAuthorities> authorities;
    if (!endpoint_.trustedAuthorities.empty()) {
      authorities.emplace(endpoint_.trustedAuthorities);
      if (authorities->empty()) {
        return "the trusted authorities cannot be read";
      }
      // WinHTTP would refuse an authority the system does not know; WindowsAuthorities checks
      // the chain instead, below.
      DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
      WinHttpSetOption(request.get(), WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
        !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
      return "cannot connect (WinHTTP error " + std::to_string(GetLastError()) + ")";
    }
    // Before the upgrade completes, and so before any message: the upgrade request itself
    // carries nothing but the path.
    if (authorities) {
      PCCERT_CONTEXT certificate = nullptr;
      DWORD size = sizeof certificate;
      const bool trusted = WinHttpQueryOption(request.get(), WINHTTP_OPTION_SERVER_CERT_CONTEXT,
                                              &certificate, &size) &&
                           certificate != nullptr && authorities->trust(certificate, host);
      if (certificate != nullptr) {
        CertFreeCertificateContext(certificate);
      }
      if (!trusted) {
        return "the service's certificate is not trusted";
      }
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    if (status != HTTP_STATUS_SWITCH_PROTOCOLS) {
      return "the service did not accept the WebSocket (HTTP status " + std::to_string(status) +
             ")";
    }
    std::lock_guard lock(mutex_);
    if (stopping_) {
      return "closed";
    }
    socket_.reset(WinHttpWebSocketCompleteUpgrade(request.get(), 0));
    return socket_ ? "" : "the WebSocket upgrade failed";
  }

  std::string readMessages() {
    std::vector<std::uint8_t> chunk(64 * 1024);
    channels::Bytes message;
    for (;;) {
      DWORD read = 0;
      WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
      const DWORD error = WinHttpWebSocketReceive(socket_.get(), chunk.data(),
                                                  static_cast<DWORD>(chunk.size()), &read, &type);
      if (error != ERROR_SUCCESS) {
        return "the connection broke (WinHTTP error " + std::to_string(error) + ")";
      }
      if (type == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) {
        return "the connection was closed";
      }
      message.insert(message.end(), chunk.begin(), chunk.begin() + read);
      if (message.size() > wire::kMaxMessageBytes) {
        return "the service sent a message larger than the limit";
      }
      if (type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
        call([&] { handlers_.onMessage(std::exchange(message, {})); });
      } else if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE) {
        message.clear();  // only binary messages carry anything
      }
    }
  }

  void write() {
    for (;;) {
      channels::Bytes message;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || closed_ || !outbox_.empty(); });
        if (closed_) {
          return;
        }
        if (stopping_) {
          break;
        }
        message = std::move(outbox_.front());
        outbox_.pop_front();
      }
      if (WinHttpWebSocketSend(socket_.get(), WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE,
                               message.data(),
                               static_cast<DWORD>(message.size())) != ERROR_SUCCESS) {
        return;  // the reader hears of the broken connection
      }
    }
    WinHttpWebSocketShutdown(socket_.get(), WINHTTP_WEB_SOCKET_SUCCESS_CLOSE_STATUS, nullptr, 0);
  }

  template <typename Handler>
  void call(Handler handler) {
    std::lock_guard lock(handlerMutex_);
    if (!detached_) {
      handler();
    }
  }

  const Endpoint endpoint_;
  const WebSocket::Handlers handlers_;
  // The reader's until the socket is open; the socket is then used by both threads.
  Handle session_;
  Handle connection_;
  Handle socket_;
  std::mutex mutex_;  // the outbox and the two flags below
  std::condition_variable wake_;
  std::deque<channels::Bytes> outbox_;
  bool closed_ = false;    // the reader has finished
  bool stopping_ = false;  // the WebSocket object is gone
  std::mutex handlerMutex_;
  bool detached_ = false;
};

class WinHttpWebSocket final : public WebSocket {
 public:
  WinHttpWebSocket(Endpoint endpoint, Handlers handlers)
      : connection_(std::make_shared<Connection>(std::move(endpoint), std::move(handlers))) {
    connection_->start();
  }
  ~WinHttpWebSocket() override { connection_->detach(); }

  void send(channels::Bytes message) override { connection_->send(std::move(message)); }

 private:
  std::shared_ptr<Connection> connection_;
};

}  // namespace

std::unique_ptr<WebSocket> openWebSocket(const Endpoint& endpoint, WebSocket::Handlers handlers) {
  return std::make_unique<WinHttpWebSocket>(endpoint, std::move(handlers));
}

}  // namespace jw::cloud::remote
