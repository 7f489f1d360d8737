// TLS material made at start: a test CA (made here or read from files) and one key and
// certificate per served address, in the flavour the scenario asks for.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace sim {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

struct CertKey {
    X509Ptr cert;
    KeyPtr key;
};

class CertFactory {
public:
    // Reads the CA from PEM files when both paths are given, otherwise makes a new one.
    // Throws std::runtime_error when the files cannot be read.
    CertFactory(const std::string& caCertPath, const std::string& caKeyPath);

    // kind: "self-signed", "ca", "expired", "mismatched", "untrusted" (see Scenario.h).
    // host may be empty; address is the IPv4 text the certificate is meant for.
    CertKey make(const std::string& kind, const std::string& host, const std::string& address);

    // Writes the CA certificate as PEM; false on failure.
    bool writeCaPem(const std::string& path) const;

private:
    CertKey ca_;
};

} // namespace sim
