#include "platform/cloud/remote/configured_backend.h"

#include "jw_cloud_options.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/remote/remote_backend.h"

namespace jw::cloud::remote {

std::shared_ptr<backend::Backend> makeConfiguredBackend(
    const std::string& authDomain, const std::filesystem::path& trustedAuthorities,
    const std::filesystem::path& embeddedFolder) {
  if (authDomain.empty()) {
    return std::make_shared<backend::EmbeddedBackend>(
        backend::EmbeddedBackendOptions{embeddedFolder});
  }
  // These characters would shift the address's parts once put into a URL; "host:8443" passes and
  // yields port 8443 with path "/".
  if (authDomain.find_first_of("/?#@ ") != std::string::npos) {
    throw backend::CloudError("invalid-argument",
                              "The authentication domain \"" + authDomain + "\" is no host name");
  }
  RemoteBackendOptions options;
  // Since the text is never empty, parseAddress never returns nullopt here, and a bad port throws
  // from it.
  options.endpoint = *RemoteBackend::parseAddress("wss://" + authDomain + "/");
  options.endpoint.trustedAuthorities = trustedAuthorities;
  return std::make_shared<RemoteBackend>(std::move(options));
}

std::shared_ptr<backend::Backend> makeBuildBackend() {
  return makeConfiguredBackend(build_options::kAuthDomain, build_options::kTrustedAuthorities,
                               backend::EmbeddedBackend::defaultFolder());
}

}  // namespace jw::cloud::remote
