#include "platform/cloud/server/service.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <thread>
#include <vector>

#include "platform/cloud/server/change_listener.h"
#include "platform/cloud/server/client_connection.h"
#include "platform/cloud/server/log.h"
#include "platform/cloud/server/notifier.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/schema.h"
#include "platform/cloud/server/service_context.h"
#include "platform/cloud/server/sign_in_limiter.h"

namespace jw::cloud::server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// How long stopping waits for clients to take their last messages.
constexpr auto kGoodbyeTime = std::chrono::seconds(2);

net::ssl::context tlsContext(const ServiceOptions& options) {
  net::ssl::context tls(net::ssl::context::tls_server);
  tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                  net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                  net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
  tls.use_certificate_chain_file(options.certificate.string());
  tls.use_private_key_file(options.privateKey.string(), net::ssl::context::pem);
  return tls;
}

}  // namespace

class Service::Impl {
 public:
  explicit Impl(ServiceOptions options)
      : options_(std::move(options)),
        tls_(tlsContext(options_)),
        schema_(options_.database),
        accounts_(options_.accounts),
        pool_(options_.database, options_.databaseConnections),
        notifier_(options_.database),
        handler_(
            accounts_, documents_,
            [this](std::string notice) {
              // This process's watchers hear at once; the others through the database.
              listener_.heard(notice);
              notifier_.announce(std::move(notice));
            },
            counters_),
        listener_(options_.database, documents_,
                  [this](const std::string& uid, std::vector<LoggedChange> changes) {
                    // On the listener's thread, in its order: the pushes are queued on their
                    // connections from here without waiting for another thread.
                    fanout_.deliver(uid, changes);
                  }),
        fanout_(listener_, counters_),
        commits_(pool_, handler_),
        context_{pool_,   accounts_, documents_, handler_, commits_,
                 fanout_, counters_, stopping_,  {},       {}},
        io_(static_cast<int>(options_.networkThreads)),
        acceptor_(net::make_strand(io_)),
        signals_(io_, SIGTERM, SIGINT) {
    schema_.execScript(kSchema);
    documents_.indexExisting(schema_);
    // Batch ids need only outlive a client's retries.
    schema_.exec("DELETE FROM batches WHERE at < now() - interval '30 days'");
    SignInLimiter::forgetOld(schema_);
    schema_.exec("DELETE FROM sessions WHERE expires < now()");
    const tcp::endpoint endpoint(net::ip::make_address(options_.host), options_.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
  }

  void accept() {
    // Each connection on a strand of its own, run by whichever network thread is free.
    acceptor_.async_accept(
        net::make_strand(io_), [this](boost::system::error_code error, tcp::socket socket) {
          if (error) {
            return;  // closed: the service is stopping
          }
          // Replies and pushes are small and often follow each other: Nagle's wait for the first
          // one's acknowledgement would hold the second back by the peer's delayed ACK (40 ms).
          boost::system::error_code ignored;
          socket.set_option(tcp::no_delay(true), ignored);
          std::make_shared<ClientConnection>(std::move(socket), tls_, context_)->start();
          accept();
        });
  }

  void stop() {
    if (stopping_.exchange(true)) {
      return;
    }
    logLine(LogLevel::info, "stopping");
    net::post(acceptor_.get_executor(), [this] {
      boost::system::error_code ignored;
      acceptor_.close(ignored);
    });
    listener_.stop();
    // Draining blocks, so it runs beside the network thread, which sends the replies.
    drainer_ = std::thread([this] {
      pool_.drain();
      notifier_.drain();
      net::post(io_, [this] { sayGoodbye(); });
    });
  }

  void sayGoodbye() {
    for (const auto& connection : context_.open.all()) {
      connection->goAway();
    }
    goodbyeDeadline_ = std::chrono::steady_clock::now() + kGoodbyeTime;
    goodbye_ = std::make_unique<net::steady_timer>(io_);
    awaitGoodbyes();
  }

  // Ends once every client has closed, or when the goodbye time is up.
  void awaitGoodbyes() {
    if (context_.open.empty() || std::chrono::steady_clock::now() >= goodbyeDeadline_) {
      io_.stop();
      return;
    }
    goodbye_->expires_after(std::chrono::milliseconds(10));
    goodbye_->async_wait([this](boost::system::error_code) { awaitGoodbyes(); });
  }

  ServiceOptions options_;
  net::ssl::context tls_;
  PgConnection schema_;
  Counters counters_;
  AccountService accounts_;
  DocumentService documents_;
  DbPool pool_;
  Notifier notifier_;
  RequestHandler handler_;
  ChangeListener listener_;
  Fanout fanout_;
  JoinedCommits commits_;
  std::atomic<bool> stopping_{false};
  ServiceContext context_;
  // After everything a connection uses: destroying it destroys the last connections.
  net::io_context io_;
  tcp::acceptor acceptor_;
  net::signal_set signals_;
  std::thread drainer_;
  std::unique_ptr<net::steady_timer> goodbye_;
  std::chrono::steady_clock::time_point goodbyeDeadline_;
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Service::~Service() {
  impl_->listener_.stop();
  impl_->pool_.drain();
  impl_->notifier_.drain();
  if (impl_->drainer_.joinable()) {
    impl_->drainer_.join();
  }
}

std::uint16_t Service::port() const {
  return impl_->acceptor_.local_endpoint().port();
}

void Service::run() {
  impl_->signals_.async_wait([this](boost::system::error_code error, int) {
    if (!error) {
      impl_->stop();
    }
  });
  impl_->accept();
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < impl_->options_.networkThreads; ++i) {
    helpers.emplace_back([this] { impl_->io_.run(); });
  }
  impl_->io_.run();
  for (auto& helper : helpers) {
    helper.join();
  }
  if (impl_->drainer_.joinable()) {
    impl_->drainer_.join();
  }
}

}  // namespace jw::cloud::server
