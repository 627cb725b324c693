/*
 * Turns a type_info into the type's name as written, demangled where __GNUC__ is defined, then
 * strips anonymous-namespace markers and every namespace prefix.
 */
#include "platform/toolkit/foundation/type_name.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace jw::ui {

std::string typeName(const std::type_info& type) {
  std::string full = type.name();
#if defined(__GNUC__)
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so std::free releases it; when it fails the raw name
  // stays.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled != nullptr) {
    full = demangled.get();
  }
#endif
  for (const std::string anonymous = "(anonymous namespace)::";;) {
    const std::size_t at = full.find(anonymous);
    if (at == std::string::npos) {
      break;
    }
    full.erase(at, anonymous.size());
  }
  // Namespaces go; template arguments stay: "Inherited<Theme>".
  std::string out;
  std::size_t segment = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      // A '::' erases the output back to where the current name began. Example:
      // "jw::ui::Inherited<jw::ui::Theme>" gives "Inherited<Theme>".
      out.erase(segment);
      ++i;
      continue;
    }
    if (full[i] == '<' || full[i] == ',' || full[i] == ' ') {
      out += full[i];
      // '<', ',' or ' ' starts a new name, so qualifiers inside template arguments are stripped
      // too.
      segment = out.size();
      continue;
    }
    out += full[i];
  }
  return out;
}

}  // namespace jw::ui
