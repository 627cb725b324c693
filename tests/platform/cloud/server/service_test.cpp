/*
 * Tests the service's behaviour at its edges: malformed and oversized messages, repeated batches,
 * the index rebuild at start, expired sessions, untrusted certificates, sign-in limits that
 * survive restarts, equal hashing cost, and what the log holds. Most tests go through a
 * RemoteBackend, made blocking by wait(). RawClient sends hand-built messages over a bare
 * WebSocket, and httpsGet checks the plain HTTPS endpoints. Many tests change rows with SQL or
 * restart the shared process to reach states a client cannot.
 */
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <future>
#include <mutex>

#include "platform/cloud/backend/password_hasher.h"
#include "platform/cloud/backend/sign_in_policy.h"
#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/wire/protocol.h"
#include "platform/engine/channels/codec.h"
#include "tests/platform/cloud/server/service_fixture.h"

namespace jw::cloud::testing {
namespace {

using backend::CommitResult;
using backend::Outcome;
using backend::Session;
using backend::Write;
using channels::Map;

// Turns a callback call into a blocking one. If no answer arrives within 20 s, it returns a
// "deadline-exceeded" error instead of waiting forever.
template <typename T, typename Call>
Outcome<T> wait(Call call) {
  std::promise<Outcome<T>> promise;
  auto result = promise.get_future();
  call([&promise](Outcome<T> outcome) { promise.set_value(std::move(outcome)); });
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    return backend::CloudError("deadline-exceeded", "no answer");
  }
  return result.get();
}

// Gives "ok" or the error code, so outcomes compare as plain strings.
std::string codeOf(const auto& outcome) {
  return outcome.ok() ? "ok" : outcome.error().code();
}

// A bare WebSocket to the service, for sending what no well-behaved client would.
class RawClient {
 public:
  // All three handlers go through change(), which wakes any wait. The constructor waits up to 10 s
  // for the socket to open or close; open() then tells which happened.
  RawClient() {
    socket_ = remote::openWebSocket(
        CloudService::shared().clientOptions().endpoint,
        remote::WebSocket::Handlers{[this] { change([&] { open_ = true; }); },
                                    [this](channels::Bytes message) {
                                      change([&] { messages_.push_back(std::move(message)); });
                                    },
                                    [this](std::string) { change([&] { closed_ = true; }); }});
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_ || closed_; });
  }
  void send(channels::Bytes bytes) { socket_->send(std::move(bytes)); }
  void send(Map message) { send(wire::encodeMessage(message)); }
  // The next message as a map, or an empty map when none came.
  Map next() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10),
                      [&] { return !messages_.empty() || closed_; });
    if (messages_.empty()) {
      return {};
    }
    auto bytes = std::move(messages_.front());
    messages_.erase(messages_.begin());
    return wire::decodeMessage(bytes);
  }
  // True if the socket is closed now or closes within 10 s.
  bool closed() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_; });
  }
  bool open() const { return open_; }

 private:
  // Applies the change and notifies while holding the lock, so a waiter cannot miss the update
  // between checking and sleeping.
  template <typename Change>
  void change(Change apply) {
    std::lock_guard lock(mutex_);
    apply();
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<channels::Bytes> messages_;
  bool open_ = false;
  bool closed_ = false;
  std::unique_ptr<remote::WebSocket> socket_;
};

// Gives "none" when the reply has no "error" field.
std::string errorCode(const Map& reply) {
  const auto* error = reply.find("error");
  return error != nullptr ? wire::errorFrom(*error).code() : "none";
}

// GET over TLS, trusting `authority`; the status and body.
std::pair<int, std::string> httpsGet(const std::string& target) {
  namespace beast = boost::beast;
  namespace net = boost::asio;
  net::io_context io;
  net::ssl::context tls(net::ssl::context::tls_client);
  // The server's certificate must chain to the test authority and name localhost; 11 in the
  // request means HTTP/1.1.
  tls.load_verify_file(CloudService::shared().clientOptions().endpoint.trustedAuthorities.string());
  tls.set_verify_mode(net::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(io, tls);
  net::ip::tcp::resolver resolver(io);
  beast::get_lowest_layer(stream).connect(
      resolver.resolve("localhost", std::to_string(CloudService::shared().process().port())));
  stream.set_verify_callback(net::ssl::host_name_verification("localhost"));
  stream.handshake(net::ssl::stream_base::client);
  beast::http::request<beast::http::empty_body> request(beast::http::verb::get, target, 11);
  request.set(beast::http::field::host, "localhost");
  beast::http::write(stream, request);
  beast::flat_buffer buffer;
  beast::http::response<beast::http::string_body> response;
  beast::http::read(stream, buffer, response);
  return {static_cast<int>(response.result_int()), response.body()};
}

class ServiceTest : public ::testing::Test {
 protected:
  // Each test starts with emptied tables on the shared service.
  ServiceTest() { CloudService::shared().reset(); }

  // Creates the account, or records a failure and returns an empty Session whose token is empty.
  Session user(remote::RemoteBackend& client, const std::string& email = "ada@example.com") {
    auto outcome =
        wait<Session>([&](auto reply) { client.createUser(email, "correct horse", reply); });
    EXPECT_TRUE(outcome.ok()) << codeOf(outcome);
    return outcome.ok() ? outcome.value() : Session{};
  }
  Outcome<CommitResult> commit(remote::RemoteBackend& client, const std::string& token,
                               std::vector<Write> writes) {
    return wait<CommitResult>(
        [&](auto reply) { client.commit(token, backend::share(std::move(writes)), reply); });
  }
};

TEST_F(ServiceTest, BadInputGetsAClearErrorAndTheServiceCarriesOn) {
  {
    RawClient raw;
    ASSERT_TRUE(raw.open());
    // A protocol version of 2 is refused with "failed-precondition", and the reply still carries
    // request id 7 so it can be matched.
    raw.send(Map{{"v", 2}, {"id", 7}, {"op", "query"}});
    const Map versionReply = raw.next();
    EXPECT_EQ(errorCode(versionReply), "failed-precondition");
    EXPECT_EQ(wire::intField(versionReply, "id"), 7);
    struct Case {
      const char* what;
      Map request;
      const char* code;
    };
    const std::vector<Case> cases = {
        {"no op", Map{{"v", 1}, {"id", 1}}, "invalid-argument"},
        {"unknown op", Map{{"v", 1}, {"id", 2}, {"op", "drop"}}, "invalid-argument"},
        {"commit without writes", Map{{"v", 1}, {"id", 3}, {"op", "commit"}, {"token", "x"}},
         "permission-denied"},
        {"sign-in with a number for e-mail",
         Map{{"v", 1}, {"id", 4}, {"op", "signIn"}, {"email", 5}, {"password", "p"}},
         "invalid-argument"},
        {"watch of no collection", Map{{"v", 1}, {"id", 5}, {"op", "watch"}, {"watch", 1}},
         "invalid-argument"},
    };
    for (const auto& c : cases) {
      raw.send(c.request);
      EXPECT_EQ(errorCode(raw.next()), c.code) << c.what;
    }
    // Bytes that are no message at all end the connection after saying why.
    raw.send(channels::Bytes{0x08, 0xff, 0xff, 0xff, 0xff});
    const Map malformed = raw.next();
    EXPECT_EQ(errorCode(malformed), "invalid-argument");
    EXPECT_TRUE(raw.closed());
  }
  {
    RawClient raw;
    ASSERT_TRUE(raw.open());
    // One byte over kMaxMessageBytes: the connection is closed, with no reply expected.
    raw.send(channels::Bytes(wire::kMaxMessageBytes + 1, 0));
    EXPECT_TRUE(raw.closed());
  }
  // After both bad connections, a normal client can still create an account and the health
  // endpoint still reports ok.
  auto client = CloudService::shared().connectedClient();
  EXPECT_FALSE(user(*client).token.empty());
  const auto [status, body] = httpsGet("/health");
  EXPECT_EQ(status, 200);
  EXPECT_NE(body.find("\"status\":\"ok\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"refusedMessages\":"), std::string::npos) << body;
  EXPECT_EQ(httpsGet("/other").first, 404);
}

TEST_F(ServiceTest, ABatchSentAgainIsAnsweredFromMemoryAndAppliedOnce) {
  RawClient raw;
  ASSERT_TRUE(raw.open());
  raw.send(Map{{"v", 1},
               {"id", 1},
               {"op", "createUser"},
               {"email", "ada@example.com"},
               {"password", "correct horse"}});
  const auto session = wire::sessionFrom(*raw.next().find("result"));
  const std::string notes = "users/" + session.account.uid + "/notes";
  auto commit = [&](std::int64_t id, const std::string& batch, Write write) {
    raw.send(Map{{"v", 1},
                 {"id", id},
                 {"op", "commit"},
                 {"token", session.token},
                 {"batch", batch},
                 {"writes", channels::List{wire::toValue(write)}}});
    return raw.next();
  };
  // A server timestamp is filled in when the batch is applied, so an equal commitTime in the
  // second reply shows the answer was remembered, not computed again.
  const Write stamp{Write::Kind::set, notes + "/n", Map{{"at", channels::ServerTimestamp{}}}};
  const Map first = commit(2, "batch-1", stamp);
  const Map again = commit(3, "batch-1", stamp);
  ASSERT_EQ(errorCode(first), "none");
  ASSERT_EQ(errorCode(again), "none");
  EXPECT_EQ(wire::commitResultFrom(*again.find("result")).commitTime,
            wire::commitResultFrom(*first.find("result")).commitTime);
  // A refused batch is not remembered: sent again, it is judged again.
  const Write update{Write::Kind::update, notes + "/m", Map{{"v", 1}}};
  // An update of the missing note m fails; batch-3 then creates m, so the same batch-2 sent again
  // now succeeds.
  EXPECT_EQ(errorCode(commit(4, "batch-2", update)), "not-found");
  EXPECT_EQ(errorCode(commit(5, "batch-3", Write{Write::Kind::set, notes + "/m", Map{}})), "none");
  EXPECT_EQ(errorCode(commit(6, "batch-2", update)), "none");
  // Three commits advanced the sequence: batch-1 once, batch-3 and batch-2. Neither the repeat of
  // batch-1 nor the refused attempt of batch-2 counted.
  EXPECT_EQ(CloudService::shared().sql().exec("SELECT change_seq FROM accounts").integer(0, 0), 3);
}

// A database from before the field index: its documents are indexed when the service starts.
TEST_F(ServiceTest, DocumentsFromBeforeTheFieldIndexAreIndexedAtStart) {
  auto client = CloudService::shared().connectedClient();
  const Session ada = user(*client);
  const std::string notes = "users/" + ada.account.uid + "/notes";
  // b is written with k 2 and a with k 1, so the ordered query below returns b first: an order
  // from highest k.
  ASSERT_TRUE(commit(*client, ada.token,
                     {Write{Write::Kind::set, notes + "/b", Map{{"k", 2}}},
                      Write{Write::Kind::set, notes + "/a", Map{{"k", 1}}}})
                  .ok());
  auto& service = CloudService::shared().process();
  service.terminate();
  // The index rows are deleted while the service is stopped, so only the service's start-up can
  // restore the order checked below.
  CloudService::shared().sql().exec("DELETE FROM document_fields");
  service.start();
  client = CloudService::shared().connectedClient();
  const auto ordered = wait<std::vector<backend::Document>>([&](auto reply) {
    client->runQuery(ada.token, backend::Query{notes, {}, backend::Query::Order{"k", true}}, reply);
  });
  ASSERT_TRUE(ordered.ok());
  ASSERT_EQ(ordered.value().size(), 2u);
  EXPECT_EQ(ordered.value()[0].path, notes + "/b");
  EXPECT_EQ(ordered.value()[1].path, notes + "/a");
}

TEST_F(ServiceTest, ExpiredSessionsAreRefused) {
  auto client = CloudService::shared().connectedClient();
  const Session ada = user(*client);
  const std::string note = "users/" + ada.account.uid + "/notes/n";
  ASSERT_TRUE(commit(*client, ada.token, {Write{Write::Kind::set, note, Map{}}}).ok());
  // Moves every session's expiry one second into the past.
  CloudService::shared().sql().exec("UPDATE sessions SET expires = now() - interval '1 second'");
  const auto expired = commit(*client, ada.token, {Write{Write::Kind::set, note, Map{}}});
  ASSERT_FALSE(expired.ok());
  EXPECT_EQ(expired.error().code(), "permission-denied");
  EXPECT_NE(expired.error().message().find("expired"), std::string::npos);
}

TEST_F(ServiceTest, ThirdPartyCertificatesAreRefused) {
  // Trusting only the system's authorities, the test authority's certificate does not verify.
  auto options = CloudService::shared().clientOptions();
  // With no authority file, only the system's authorities are trusted.
  options.endpoint.trustedAuthorities.clear();
  remote::RemoteBackend client(options);
  const auto outcome = wait<Session>(
      [&](auto reply) { client.createUser("ada@example.com", "correct horse", reply); });
  EXPECT_EQ(codeOf(outcome), "unavailable");
  EXPECT_FALSE(client.reachable());
}

// The counts live in the database: a restart keeps the e-mail's wait, the address's and the
// whole service's. Waits are passed by moving the counts back in time rather than waited for.
TEST_F(ServiceTest, SignInLimitsOutliveARestart) {
  auto client = CloudService::shared().connectedClient();
  user(*client);
  auto signIn = [&](const std::string& email, const std::string& password) {
    return codeOf(wait<Session>([&](auto reply) { client->signIn(email, password, reply); }));
  };
  auto restart = [&] {
    CloudService::shared().process().terminate();
    CloudService::shared().process().start();
    client = CloudService::shared().connectedClient();
  };
  auto& sql = CloudService::shared().sql();
  // After three wrong passwords, even the right one is refused.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(signIn("ada@example.com", "wrong!"), "invalid-credential");
  }
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "too-many-requests");
  sql.exec("UPDATE sign_in_streaks SET failures = 12");  // a wait of 512 s
  restart();
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "too-many-requests");
  // Moving the last failure back 512 s ends the wait without sleeping.
  sql.exec("UPDATE sign_in_streaks SET last_failure = last_failure - interval '512 seconds'");
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "ok");

  // Guesses at many e-mails from one address, after ada's failures are a minute old.
  sql.exec("UPDATE failed_sign_ins SET at = at - interval '1 minute'");
  // Each guess uses a different e-mail but the same client address, so only the per-address count
  // grows.
  for (int i = 0; i < backend::SignInPolicy::kMaxFailuresFromAddressPerWindow; ++i) {
    EXPECT_EQ(signIn("guess" + std::to_string(i) + "@example.com", "whatever"),
              "invalid-credential");
  }
  restart();
  // The address limit survives the restart and refuses even the correct password.
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "too-many-requests");
  // Aging the failures by another minute takes them out of the counted window.
  sql.exec("UPDATE failed_sign_ins SET at = at - interval '1 minute'");
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "ok");

  // Guesses from many addresses.
  sql.exec(
      "INSERT INTO failed_sign_ins (address) SELECT '10.0.0.' || n FROM generate_series(1, $1) n",
      server::PgParams().integer(backend::SignInPolicy::kMaxFailuresPerWindow));
  restart();
  EXPECT_EQ(signIn("ada@example.com", "correct horse"), "too-many-requests");
}

// An unknown e-mail costs one hash, as a wrong password for a known one does, so that timing
// does not tell which e-mails have an account.
TEST_F(ServiceTest, RefusalsCostTheSameForKnownAndUnknownEmails) {
  auto& sql = CloudService::shared().sql();
  // Runs the account logic in this process, with 1000 as its rules value, so the global derivation
  // counter can be read before and after.
  server::AccountService accounts(server::AccountRules{1000});
  accounts.create(sql, "ada@example.com", "correct horse");
  const auto hashesFor = [&](const std::string& email) {
    const auto before = backend::derivationCount();
    EXPECT_THROW(accounts.signIn(sql, email, "wrong!", "10.0.0.1"), backend::CloudError);
    return backend::derivationCount() - before;
  };
  EXPECT_EQ(hashesFor("ada@example.com"), 1u);
  EXPECT_EQ(hashesFor("nobody@example.com"), 1u);
}

TEST_F(ServiceTest, LogsNeitherPasswordsNorTokensAndSigtermStopsCleanly) {
  auto client = CloudService::shared().connectedClient();
  const Session ada = user(*client);
  ASSERT_TRUE(commit(*client, ada.token,
                     {Write{Write::Kind::set, "users/" + ada.account.uid + "/notes/n", Map{}}})
                  .ok());
  auto& process = CloudService::shared().process();
  const int status = process.terminate();
  // A clean exit means the child ended normally with status 0 after SIGTERM.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(eventually([&] { return !client->reachable(); }, std::chrono::seconds(10)));
  const std::string log = process.log();
  // The log names the commit by uid and write count, while the password and the session token
  // appear nowhere.
  EXPECT_NE(log.find("commit uid=" + ada.account.uid + " writes=1 ok"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped"), std::string::npos);
  EXPECT_EQ(log.find("correct horse"), std::string::npos);
  EXPECT_EQ(log.find(ada.token), std::string::npos);
  // Restarts on the same port; the existing client reconnects by itself, and later tests get a
  // running service.
  process.start();
  EXPECT_TRUE(eventually([&] { return client->reachable(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace jw::cloud::testing
