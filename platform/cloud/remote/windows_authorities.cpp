/*
 * Loads the certificates of a PEM file into an in-memory store, then judges a server certificate
 * in two stages. First, the chain built with that store must have no fault apart from an unknown
 * root, and it must end at one of the loaded certificates. Second, the system's SSL policy must
 * accept the chain for the host. If the file cannot be read, or it holds no certificate that
 * decodes, count_ stays at zero and trust refuses everything.
 */
#include "platform/cloud/remote/windows_authorities.h"
// After windows.h:
#include <winhttp.h>

#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace jw::cloud::remote {

WindowsAuthorities::WindowsAuthorities(const std::filesystem::path& pemFile) {
  std::ifstream input(pemFile, std::ios::binary);
  std::stringstream text;
  text << input.rdbuf();
  const std::string pem = text.str();
  store_ = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  if (store_ == nullptr) {
    return;
  }
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  // Each pass takes the block from a BEGIN marker through its END marker. A BEGIN without an END
  // stops the scan, and a block that fails to decode or to be stored is skipped without counting.
  for (std::size_t begin = pem.find(kBegin); begin != std::string::npos;
       begin = pem.find(kBegin, begin)) {
    const std::size_t end = pem.find(kEnd, begin);
    if (end == std::string::npos) {
      break;
    }
    const std::string block = pem.substr(begin, end + kEnd.size() - begin);
    DWORD size = 0;
    // The first call only reports the decoded size; the second fills the buffer.
    if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                             CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
      std::vector<BYTE> der(size);
      if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                               CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr) &&
          CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                           CERT_STORE_ADD_ALWAYS, nullptr)) {
        ++count_;
      }
    }
    begin = end;
  }
}

WindowsAuthorities::~WindowsAuthorities() {
  if (store_ != nullptr) {
    CertCloseStore(store_, 0);
  }
}

bool WindowsAuthorities::isAuthority(PCCERT_CONTEXT root) const {
  PCCERT_CONTEXT known = nullptr;
  // Enumeration frees each previous context, so only the matching one needs freeing here.
  while ((known = CertEnumCertificatesInStore(store_, known)) != nullptr) {
    if (CertCompareCertificate(X509_ASN_ENCODING, known->pCertInfo, root->pCertInfo)) {
      CertFreeCertificateContext(known);
      return true;
    }
  }
  return false;
}

bool WindowsAuthorities::trust(PCCERT_CONTEXT certificate, const std::wstring& host) const {
  if (empty()) {
    return false;
  }
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  if (!CertGetCertificateChain(nullptr, certificate, nullptr, store_, &parameters, 0, nullptr,
                               &chain)) {
    return false;
  }
  // The system does not know the root; every other fault of the chain counts.
  const DWORD faults = chain->TrustStatus.dwErrorStatus & ~CERT_TRUST_IS_UNTRUSTED_ROOT;
  // The last element of the first simple chain is its root.
  bool trusted =
      faults == CERT_TRUST_NO_ERROR && chain->cChain > 0 && chain->rgpChain[0]->cElement > 0 &&
      isAuthority(chain->rgpChain[0]->rgpElement[chain->rgpChain[0]->cElement - 1]->pCertContext);
  if (trusted) {
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;  // the root was checked above
    // Copied because the policy takes a non-const string.
    std::wstring name = host;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    trusted = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
              status.dwError == 0;
  }
  CertFreeCertificateChain(chain);
  return trusted;
}

}  // namespace jw::cloud::remote
