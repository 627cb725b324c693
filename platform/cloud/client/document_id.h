#pragma once

#include <string>

namespace jw::cloud {

// A new document id: 20 characters of A-Z, a-z, 0-9, drawn uniformly from the operating
// system's cryptographic random source.
std::string newDocumentId();

}  // namespace jw::cloud
