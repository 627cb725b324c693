#include <windows.h>
// After windows.h:
#include <wincrypt.h>
#include <winhttp.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/cloud/remote/web_socket.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::remote {
namespace {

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
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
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
  HINTERNET handle_;
};

// The certificates of a PEM file, in a store of their own.
HCERTSTORE loadAuthorities(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  std::stringstream text;
  text << input.rdbuf();
  const std::string pem = text.str();
  if (!input || pem.empty()) {
    return nullptr;
  }
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  std::size_t begin = 0;
  while ((begin = pem.find("-----BEGIN CERTIFICATE-----", begin)) != std::string::npos) {
    const std::size_t end = pem.find(kEnd, begin);
    if (end == std::string::npos) {
      break;
    }
    const std::string block = pem.substr(begin, end + kEnd.size() - begin);
    DWORD size = 0;
    if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                             CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
      std::vector<BYTE> der(size);
      if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                               CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr)) {
        CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                         CERT_STORE_ADD_ALWAYS, nullptr);
      }
    }
    begin = end;
  }
  return store;
}

// Whether the service's certificate chains to one of `authorities` and is valid for `host`
// now: WinHTTP was told to accept an authority it does not know, so this check is the one that
// counts, and it runs before anything is sent over the connection.
bool chainsToAuthority(PCCERT_CONTEXT certificate, HCERTSTORE authorities,
                       const std::wstring& host) {
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  if (!CertGetCertificateChain(nullptr, certificate, nullptr, authorities, &parameters, 0, nullptr,
                               &chain)) {
    return false;
  }
  bool trusted = false;
  const DWORD errors = chain->TrustStatus.dwErrorStatus & ~CERT_TRUST_IS_UNTRUSTED_ROOT;
  if (errors == CERT_TRUST_NO_ERROR && chain->cChain > 0 && chain->rgpChain[0]->cElement > 0) {
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
    PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
    PCCERT_CONTEXT known = nullptr;
    while ((known = CertEnumCertificatesInStore(authorities, known)) != nullptr) {
      if (CertCompareCertificate(X509_ASN_ENCODING, known->pCertInfo, root->pCertInfo)) {
        trusted = true;
      }
    }
  }
  if (trusted) {
    // The name and the dates, as the system checks them for any TLS server.
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    std::wstring name = host;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    trusted = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
              status.dwError == 0;
  }
  CertFreeCertificateChain(chain);
  return trusted;
}

class WinHttpWebSocket final : public WebSocket {
 public:
  WinHttpWebSocket(Endpoint endpoint, Handlers handlers)
      : endpoint_(std::move(endpoint)), handlers_(std::move(handlers)) {
    reader_ = std::thread([this] { run(); });
  }

  ~WinHttpWebSocket() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      detached_ = true;
      // Closing the handles ends the blocking calls of both threads.
      socket_.reset();
      request_.reset();
      connection_.reset();
    }
    wake_.notify_all();
    if (reader_.joinable()) {
      reader_.join();
    }
    if (writer_.joinable()) {
      writer_.join();
    }
  }

  void send(channels::Bytes message) override {
    {
      std::lock_guard lock(mutex_);
      if (closed_ || stopping_) {
        return;
      }
      outbox_.push_back(std::move(message));
    }
    wake_.notify_all();
  }

 private:
  void run() {
    std::string why = connect();
    if (why.empty()) {
      call([&] { handlers_.onOpen(); });
      writer_ = std::thread([this] { writeLoop(); });
      why = readLoop();
    }
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      outbox_.clear();
    }
    wake_.notify_all();
    call([&] { handlers_.onClosed(why); });
  }

  // Empty when connected, else why not.
  std::string connect() {
    session_.reset(WinHttpOpen(L"Jotwell", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session_) {
      return "WinHTTP cannot start";
    }
    const std::wstring host = wide(endpoint_.host);
    HINTERNET request = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        return "closed";
      }
      connection_.reset(WinHttpConnect(session_.get(), host.c_str(), endpoint_.port, 0));
      if (!connection_) {
        return "cannot connect";
      }
      request_.reset(WinHttpOpenRequest(connection_.get(), L"GET", wide(endpoint_.path).c_str(),
                                        nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                        WINHTTP_FLAG_SECURE));
      request = request_.get();
    }
    if (request == nullptr) {
      return "cannot open the request";
    }
    HCERTSTORE authorities = nullptr;
    if (!endpoint_.trustedAuthorities.empty()) {
      authorities = loadAuthorities(endpoint_.trustedAuthorities);
      if (authorities == nullptr) {
        return "the trusted authorities cannot be read";
      }
      DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
      WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    std::string why;
    if (!WinHttpSetOption(request, WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
        !WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                            0, 0) ||
        !WinHttpReceiveResponse(request, nullptr)) {
      why = "cannot connect (error " + std::to_string(GetLastError()) + ")";
    }
    if (why.empty() && authorities != nullptr) {
      PCCERT_CONTEXT certificate = nullptr;
      DWORD size = sizeof certificate;
      if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &certificate, &size) ||
          certificate == nullptr || !chainsToAuthority(certificate, authorities, host)) {
        why = "the service's certificate is not trusted";
      }
      if (certificate != nullptr) {
        CertFreeCertificateContext(certificate);
      }
    }
    if (authorities != nullptr) {
      CertCloseStore(authorities, 0);
    }
    if (!why.empty()) {
      return why;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    if (status != 101) {
      return "the service did not accept the WebSocket (status " + std::to_string(status) + ")";
    }
    std::lock_guard lock(mutex_);
    if (stopping_) {
      return "closed";
    }
    socket_.reset(WinHttpWebSocketCompleteUpgrade(request, 0));
    request_.reset();
    return socket_ ? "" : "the WebSocket upgrade failed";
  }

  std::string readLoop() {
    HINTERNET socket = socket_.get();
    std::vector<std::uint8_t> chunk(64 * 1024);
    channels::Bytes message;
    for (;;) {
      DWORD read = 0;
      WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
      const DWORD error = WinHttpWebSocketReceive(socket, chunk.data(),
                                                  static_cast<DWORD>(chunk.size()), &read, &type);
      if (error != ERROR_SUCCESS) {
        return "the connection broke (error " + std::to_string(error) + ")";
      }
      if (type == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) {
        return "the service closed the connection";
      }
      message.insert(message.end(), chunk.begin(), chunk.begin() + read);
      if (message.size() > wire::kMaxMessageBytes) {
        return "the service sent a message larger than the limit";
      }
      if (type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
        call([&] { handlers_.onMessage(std::move(message)); });
        message.clear();
      } else if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE) {
        message.clear();  // only binary messages carry anything
      }
    }
  }

  void writeLoop() {
    for (;;) {
      channels::Bytes message;
      HINTERNET socket = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || closed_ || !outbox_.empty(); });
        if (stopping_ || closed_) {
          return;
        }
        message = std::move(outbox_.front());
        outbox_.pop_front();
        socket = socket_.get();
      }
      if (WinHttpWebSocketSend(socket, WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE,
                               message.data(),
                               static_cast<DWORD>(message.size())) != ERROR_SUCCESS) {
        return;  // the reader hears of the broken connection
      }
    }
  }

  template <typename Call>
  void call(Call handler) {
    std::lock_guard lock(handlerMutex_);
    if (!detached()) {
      handler();
    }
  }
  bool detached() {
    std::lock_guard lock(mutex_);
    return detached_;
  }

  Endpoint endpoint_;
  Handlers handlers_;
  Handle session_;
  std::mutex mutex_;  // the handles below, the outbox and the flags
  std::condition_variable wake_;
  Handle connection_;
  Handle request_;
  Handle socket_;
  std::deque<channels::Bytes> outbox_;
  bool closed_ = false;
  bool stopping_ = false;
  bool detached_ = false;
  std::mutex handlerMutex_;
  std::thread reader_;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<WebSocket> openWebSocket(const Endpoint& endpoint, WebSocket::Handlers handlers) {
  return std::make_unique<WinHttpWebSocket>(endpoint, std::move(handlers));
}

}  // namespace jw::cloud::remote
