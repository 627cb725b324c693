#pragma once

#include <windows.h>
// After windows.h:
#include <wincrypt.h>

#include <filesystem>
#include <string>

namespace jw::cloud::remote {

// The certificate authorities of a PEM file, in an in-memory certificate store of their own.
// Any thread.
class WindowsAuthorities {
 public:
  // An empty set when the file cannot be read or holds no certificate (see empty()).
  explicit WindowsAuthorities(const std::filesystem::path& pemFile);
  ~WindowsAuthorities();
  WindowsAuthorities(const WindowsAuthorities&) = delete;
  WindowsAuthorities& operator=(const WindowsAuthorities&) = delete;

  bool empty() const { return count_ == 0; }
  // Whether `certificate` chains to one of these authorities, is valid now and names `host`,
  // as the system checks a TLS server against its own authorities.
  bool trust(PCCERT_CONTEXT certificate, const std::wstring& host) const;

 private:
  bool isAuthority(PCCERT_CONTEXT root) const;

  HCERTSTORE store_ = nullptr;
  int count_ = 0;
};

}  // namespace jw::cloud::remote
