/*
 * Runs the shared backend contract suite against the remote backend. Each test gets emptied tables
 * and two clients connected to the one shared service.
 */
#include "platform/cloud/server/pg.h"
#include "tests/platform/cloud/backend/backend_contract.h"
#include "tests/platform/cloud/server/service_fixture.h"

namespace jw::cloud::testing {
namespace {

class RemoteUnderTest final : public BackendUnderTest {
 public:
  // reset_ is declared before both clients, so this comma expression empties the tables before
  // either client connects. The stored true carries no other meaning.
  RemoteUnderTest()
      : reset_((CloudService::shared().reset(), true)),
        client_(CloudService::shared().connectedClient()),
        other_(CloudService::shared().connectedClient()) {}
  backend::Backend& backend() override { return *client_; }
  backend::Backend& otherClient() override { return *other_; }
  // Flips the account's flag directly in the database, without going through the service; the
  // boolean is sent as the text "t" or "f".
  void setUserDisabled(const std::string& email, bool disabled) override {
    CloudService::shared().sql().exec("UPDATE accounts SET disabled = $2 WHERE email = $1",
                                      server::PgParams().text(email).text(disabled ? "t" : "f"));
  }

 private:
  bool reset_;
  std::unique_ptr<remote::RemoteBackend> client_;
  std::unique_ptr<remote::RemoteBackend> other_;
};

INSTANTIATE_TEST_SUITE_P(Remote, BackendContractTest,
                         ::testing::Values(BackendKind{
                             "Remote", [] { return std::make_unique<RemoteUnderTest>(); }}),
                         backendName);

}  // namespace
}  // namespace jw::cloud::testing
