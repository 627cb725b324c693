/*
 * Runs the shared backend contract suite against the embedded backend, giving each test a fresh
 * instance over its own temporary folder. otherClient returns the same backend, so a second client
 * here is another caller of one instance.
 */
#include "platform/cloud/backend/embedded_backend.h"
#include "tests/platform/cloud/backend/backend_contract.h"
#include "tests/platform/cloud/backend/temp_folder.h"

namespace jw::cloud::testing {
namespace {

class EmbeddedUnderTest final : public BackendUnderTest {
 public:
  // folder_ is declared before backend_, so the folder exists when the backend opens it and is
  // removed only after the backend is destroyed.
  EmbeddedUnderTest() : backend_(backend::EmbeddedBackendOptions{folder_.path(), 10}) {}
  backend::Backend& backend() override { return backend_; }
  backend::Backend& otherClient() override { return backend_; }
  void setUserDisabled(const std::string& email, bool disabled) override {
    backend_.setUserDisabled(email, disabled);
  }

 private:
  TempFolder folder_;
  backend::EmbeddedBackend backend_;
};

INSTANTIATE_TEST_SUITE_P(Embedded, BackendContractTest,
                         ::testing::Values(BackendKind{
                             "Embedded", [] { return std::make_unique<EmbeddedUnderTest>(); }}),
                         backendName);

}  // namespace
}  // namespace jw::cloud::testing
