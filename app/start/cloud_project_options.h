#pragma once

#include "platform/cloud/client/cloud_app.h"

namespace jotwell {

// The cloud project's options of this build, from the options file the build was configured
// with (JOTWELL_CLOUD_OPTIONS_FILE).
jw::cloud::CloudOptions cloudProjectOptions();

}  // namespace jotwell
