#pragma once

#include <string>

namespace jw::os {

// A random version-4 UUID in its 36-character lower-case text form, e.g.
// "1b4e28ba-2fa1-4d2e-883f-0016d3cca427", from the cryptographic random source.
std::string randomUuidV4();

}  // namespace jw::os
