/*
 * Checks how the service address and the authentication domain are read.
 * RemoteBackend::parseAddress() splits a wss address into host, port and path or refuses it.
 * makeConfiguredBackend() picks the embedded backend, the remote one or an error from the domain
 * string.
 */
#include <gtest/gtest.h>

#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/remote/configured_backend.h"
#include "platform/cloud/remote/remote_backend.h"
#include "tests/platform/cloud/backend/temp_folder.h"

namespace jw::cloud::remote {
namespace {

TEST(ConfigurationTest, ServiceAddressesParseOrAreRefused) {
  struct Case {
    const char* address;
    const char* host;  // nullptr: refused
    std::uint16_t port;
    const char* path;
  };
  // Only wss is accepted; without a port 443 is used, and without a path, /. Port 0, a port above
  // 65535 and an empty host are refused.
  const std::vector<Case> cases = {
      {"wss://cloud.example.com", "cloud.example.com", 443, "/"},
      {"wss://localhost:8443/", "localhost", 8443, "/"},
      {"wss://10.0.0.7:9000/sync", "10.0.0.7", 9000, "/sync"},
      {"https://cloud.example.com", nullptr, 0, nullptr},
      {"wss://cloud.example.com:0", nullptr, 0, nullptr},
      {"wss://cloud.example.com:99999", nullptr, 0, nullptr},
      {"wss://:8443", nullptr, 0, nullptr},
  };
  for (const auto& c : cases) {
    if (c.host == nullptr) {
      // Refusals throw CloudError instead of returning no endpoint.
      EXPECT_THROW(RemoteBackend::parseAddress(c.address), backend::CloudError) << c.address;
      continue;
    }
    const auto endpoint = RemoteBackend::parseAddress(c.address);
    ASSERT_TRUE(endpoint.has_value()) << c.address;
    EXPECT_EQ(endpoint->host, c.host) << c.address;
    EXPECT_EQ(endpoint->port, c.port) << c.address;
    EXPECT_EQ(endpoint->path, c.path) << c.address;
  }
  // An empty address is not an error: it gives no endpoint.
  EXPECT_FALSE(RemoteBackend::parseAddress("").has_value());
}

TEST(ConfigurationTest, AnAuthenticationDomainChoosesTheServiceAndNoneTheEmbeddedBackend) {
  testing::TempFolder folder;
  // An empty domain selects the embedded backend in the given folder.
  EXPECT_NE(
      dynamic_cast<backend::EmbeddedBackend*>(makeConfiguredBackend("", {}, folder.path()).get()),
      nullptr);
  EXPECT_NE(
      dynamic_cast<RemoteBackend*>(makeConfiguredBackend("localhost:1", {}, folder.path()).get()),
      nullptr);
  // A domain with a path in it is refused.
  EXPECT_THROW(makeConfiguredBackend("host/path", {}, folder.path()), backend::CloudError);
}

}  // namespace
}  // namespace jw::cloud::remote
