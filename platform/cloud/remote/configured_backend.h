#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/cloud/backend/backend.h"

namespace jw::cloud::remote {

// The backend the build's cloud options choose: with no authentication domain, the embedded
// backend in `embeddedFolder`; with one ("host" or "host:port"), the cloud service at
// wss://<domain>/, its certificate checked against `trustedAuthorities` (a PEM file) or, when
// that is empty, the system's authorities. Throws CloudError("invalid-argument") for a domain
// that is no host name.
std::shared_ptr<backend::Backend> makeConfiguredBackend(
    const std::string& authDomain, const std::filesystem::path& trustedAuthorities,
    const std::filesystem::path& embeddedFolder);

// The same from the options this build was configured with (jw_cloud_options.h).
std::shared_ptr<backend::Backend> makeBuildBackend();

}  // namespace jw::cloud::remote
