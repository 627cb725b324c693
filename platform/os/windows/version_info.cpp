/*
 * Reads the executable's version resource once and caches it in a function-local static.
 * readVersionInfo() loads the whole block, picks the string table named first in its translation
 * list and copies each known string as UTF-8. It then derives the version and build number from
 * ProductVersion, or else from the fixed numeric product version.
 */
#include "platform/os/version_info.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/os/executable.h"

namespace jw::os {
namespace {

// Only these names are queried; any other string in the table is not read.
constexpr std::array<const wchar_t*, 12> kStringNames = {
    L"Comments",     L"CompanyName",    L"FileDescription", L"FileVersion",
    L"InternalName", L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename",
    L"PrivateBuild", L"ProductName",    L"ProductVersion",  L"SpecialBuild"};

std::string toUtf8(const wchar_t* text, std::size_t length) {
  // A length from VerQueryValueW may count the terminating null, so trailing nulls are dropped
  // before conversion.
  while (length > 0 && text[length - 1] == L'\0') {
    --length;
  }
  if (length == 0) {
    return {};
  }
  // The first call measures the UTF-8 size, and the second fills a buffer of exactly that size.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

// The language and code page of the first string table, as "\StringFileInfo\<hex>\".
std::wstring stringTablePrefix(const void* resource) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* found = nullptr;
  UINT size = 0;
  Translation first{0x0409, 1200};  // US English, UTF-16: what resource compilers write
  if (VerQueryValueW(resource, L"\\VarFileInfo\\Translation", &found, &size) &&
      size >= sizeof(Translation)) {
    first = *static_cast<const Translation*>(found);
  }
  wchar_t prefix[40];
  // For example, language 0x0409 with code page 1200 gives \StringFileInfo\040904b0\.
  std::swprintf(prefix, 40, L"\\StringFileInfo\\%04x%04x\\", first.language, first.codePage);
  return prefix;
}

void readNumericVersion(const void* resource, VersionInfo& info) {
  void* found = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(resource, L"\\", &found, &size) || size < sizeof(VS_FIXEDFILEINFO)) {
    return;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(found);
  info.version = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                 std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                 std::to_string(HIWORD(fixed->dwProductVersionLS));
  info.buildNumber = std::to_string(LOWORD(fixed->dwProductVersionLS));
}

VersionInfo readVersionInfo() {
  const std::wstring file = executablePath().wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  // A zero size is taken to mean there is no resource, so the program reads as empty instead of
  // failing.
  if (size == 0) {
    return {};  // no version resource
  }
  std::vector<std::byte> resource(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, resource.data())) {
    throw std::runtime_error("GetFileVersionInfoW failed (Windows error " +
                             std::to_string(GetLastError()) + ")");
  }
  VersionInfo info;
  const std::wstring prefix = stringTablePrefix(resource.data());
  for (const wchar_t* name : kStringNames) {
    void* found = nullptr;
    UINT length = 0;
    if (VerQueryValueW(resource.data(), (prefix + name).c_str(), &found, &length)) {
      info.strings.emplace(toUtf8(name, wcslen(name)),
                           toUtf8(static_cast<const wchar_t*>(found), length));
    }
  }
  const std::string_view productVersion = info.string("ProductVersion");
  if (productVersion.empty()) {
    readNumericVersion(resource.data(), info);
  } else {
    // For example, "0.1.0+7" gives version "0.1.0" and build "7"; without a '+', the whole string
    // is the version and the build is empty.
    const std::size_t plus = productVersion.find('+');
    info.version = std::string(productVersion.substr(0, plus));
    info.buildNumber = plus == std::string_view::npos
                           ? std::string()
                           : std::string(productVersion.substr(plus + 1));
  }
  return info;
}

}  // namespace

VersionInfo versionInfo() {
  // If readVersionInfo throws, the static stays uninitialised, so the next call reads the resource
  // again.
  static const VersionInfo info = readVersionInfo();
  return info;
}

}  // namespace jw::os
