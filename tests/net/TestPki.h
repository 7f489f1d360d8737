// Certificates made at test time: a test CA and server certificates for 127.0.0.1 that are
// good, expired, issued for another name, or self-signed. The CA's PEM file can be named in
// SSL_CERT_FILE so that the client trusts it.
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

class TestPki {
public:
    enum class Leaf { kGood, kExpired, kWrongName, kSelfSigned };

    TestPki();  // creates the CA and a private folder holding its PEM file
    ~TestPki(); // removes the folder

    const std::string& CaFile() const { return caFile_; }
    const std::string& Dir() const { return dir_; }
    // A server context presenting a fresh certificate of that kind (caller frees it).
    SSL_CTX* ServerContext(Leaf kind) const;

private:
    struct Impl;
    Impl* impl_;
    std::string dir_;
    std::string caFile_;
};
