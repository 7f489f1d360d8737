/*
 * Builds an EC P-256 test CA on construction, writes its certificate as PEM into a fresh temporary
 * folder, and keeps the CA key so ServerContext can sign a new leaf certificate on each call.
 * MakeCert fills in a version 3 certificate with its validity, subject and extensions, then signs
 * it with SHA-256 using the issuer's key, or its own key when there is no issuer. The destructor
 * frees the CA and removes the folder.
 */
#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
EVP_PKEY* NewKey() { return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); }

// The context names the issuer and subject certificates so that a "hash" subject key identifier
// can read the subject's public key; MakeCert therefore sets that key before adding any extension.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Validity as offsets from now, in days.
X509* MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
               long fromDays, long toDays, const char* altNames, bool isCa, long serial) {
    X509* cert = X509_new();
    // The value is zero-based: 2 selects X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Offsets are converted to seconds from now; -20 and -10 days give a certificate whose
    // validity ended ten days ago.
    X509_gmtime_adj(X509_getm_notBefore(cert), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), toDays * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer the certificate names itself as issuer and is signed with its own key, which
    // gives the self-signed leaf.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (isCa) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, altNames);
    }
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}
} // namespace

struct TestPki::Impl {
    EVP_PKEY* caKey = nullptr;
    X509* ca = nullptr;
};

TestPki::TestPki() : impl_(new Impl) {
    char templ[] = "/tmp/skarvel-pki-XXXXXX";
    // mkdtemp replaces the X's of templ in place, and the result is copied into dir_; if it fails,
    // dir_ falls back to "/tmp".
    dir_ = ::mkdtemp(templ) ? templ : "/tmp";
    impl_->caKey = NewKey();
    impl_->ca = MakeCert(impl_->caKey, "Skarvel Test CA", nullptr, nullptr, -1, 30, nullptr,
                         true, 1);
    caFile_ = dir_ + "/ca.pem";
    if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
        PEM_write_X509(f, impl_->ca);
        std::fclose(f);
    }
}

TestPki::~TestPki() {
    X509_free(impl_->ca);
    EVP_PKEY_free(impl_->caKey);
    delete impl_;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

SSL_CTX* TestPki::ServerContext(Leaf kind) const {
    // Shared by every TestPki and incremented before each leaf, so leaves get serials 101, 102 and
    // onward, apart from the CA's serial 1.
    static long serial = 100;
    EVP_PKEY* key = NewKey();
    X509* cert = nullptr;
    const char* good = "IP:127.0.0.1,DNS:localhost";
    switch (kind) {
    case Leaf::kGood:
        cert = MakeCert(key, "127.0.0.1", impl_->ca, impl_->caKey, -1, 30, good, false, ++serial);
        break;
    case Leaf::kExpired:
        cert = MakeCert(key, "127.0.0.1", impl_->ca, impl_->caKey, -20, -10, good, false,
                        ++serial);
        break;
    case Leaf::kWrongName:
        cert = MakeCert(key, "nvr.invalid", impl_->ca, impl_->caKey, -1, 30, "DNS:nvr.invalid",
                        false, ++serial);
        break;
    case Leaf::kSelfSigned:
        cert = MakeCert(key, "127.0.0.1", nullptr, nullptr, -1, 30, good, false, ++serial);
        break;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the certificate and key, so freeing the local ones
    // leaves it usable; the caller frees the context.
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}
