/*
 * Makes the simulator's TLS material with OpenSSL. newCert builds an unsigned certificate with a
 * random serial and a subject, and addExt attaches extensions. The callers set the issuer, add
 * extensions and sign last, because the signature covers everything before it. The CA is read from
 * PEM files or made fresh, and make issues each leaf either from that CA or signed by the leaf's
 * own key.
 */
#include "Certs.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace sim {

namespace {

KeyPtr newKey() {
    // P-256 keys are made in microseconds, unlike RSA; every client in use accepts them.
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        throw std::runtime_error("cannot make an EC key");
    return key;
}

void addExt(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Naming both issuer and subject lets values such as "hash" and "keyid:always" find the keys
    // they derive from.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    // An extension whose text OpenSSL cannot parse is left out without any error.
    if (ext) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

X509Ptr newCert(EVP_PKEY* key, const std::string& cn, long fromSec, long toSec) {
    X509Ptr cert(X509_new());
    // Version field 2 means an X.509 v3 certificate, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[12];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the 96-bit serial a positive ASN.1 integer.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Validity offsets are in seconds relative to now; negative values lie in the past.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromSec);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), toSec);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Skarvel test devices"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    return cert;
}

constexpr long kDay = 24 * 3600;

} // namespace

CertFactory::CertFactory(const std::string& caCertPath, const std::string& caKeyPath) {
    // Both paths must be given to load a CA. If either is empty, a new CA is made instead.
    if (!caCertPath.empty() && !caKeyPath.empty()) {
        FILE* f = std::fopen(caCertPath.c_str(), "r");
        if (!f)
            throw std::runtime_error("cannot read CA certificate " + caCertPath);
        ca_.cert.reset(PEM_read_X509(f, nullptr, nullptr, nullptr));
        std::fclose(f);
        f = std::fopen(caKeyPath.c_str(), "r");
        if (!f)
            throw std::runtime_error("cannot read CA key " + caKeyPath);
        ca_.key.reset(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
        std::fclose(f);
        // A file that opens but holds no PEM leaves a null pointer; this check catches that for
        // both reads.
        if (!ca_.cert || !ca_.key)
            throw std::runtime_error("CA certificate or key is not PEM");
        return;
    }
    ca_.key = newKey();
    // The generated CA is valid from a day ago until 30 days ahead, and it is its own issuer.
    ca_.cert = newCert(ca_.key.get(), "Skarvel Test CA", -kDay, 30 * kDay);
    X509_set_issuer_name(ca_.cert.get(), X509_get_subject_name(ca_.cert.get()));
    addExt(ca_.cert.get(), ca_.cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExt(ca_.cert.get(), ca_.cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExt(ca_.cert.get(), ca_.cert.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca_.cert.get(), ca_.key.get(), EVP_sha256());
}

CertKey CertFactory::make(const std::string& kind, const std::string& host,
                          const std::string& address) {
    CertKey out;
    out.key = newKey();
    // "self-signed" and "untrusted" are handled identically here: both are issued and signed by
    // the leaf's own key. Any other kind, including unknown text, is signed by the CA.
    bool selfSigned = kind == "self-signed" || kind == "untrusted";
    long from = -kDay, to = 365 * kDay;
    if (kind == "expired") {
        from = -60 * kDay;
        // An expired leaf was valid from 60 to 30 days ago. Every other kind is valid for a year,
        // starting a day ago.
        to = -30 * kDay;
    }
    std::string cn = host.empty() ? address : host;
    std::string san;
    if (kind == "mismatched") {
        cn = "other-device.invalid";
        san = "DNS:other-device.invalid,IP:192.0.2.1";
    } else {
        if (!host.empty())
            san = "DNS:" + host + ",";
        san += "IP:" + address;
    }
    out.cert = newCert(out.key.get(), cn, from, to);
    X509* issuer = selfSigned ? out.cert.get() : ca_.cert.get();
    X509_set_issuer_name(out.cert.get(), X509_get_subject_name(issuer));
    addExt(out.cert.get(), issuer, NID_subject_alt_name, san);
    addExt(out.cert.get(), issuer, NID_basic_constraints, "CA:FALSE");
    addExt(out.cert.get(), issuer, NID_ext_key_usage, "serverAuth");
    // Only CA-issued leaves name their issuer's key.
    if (!selfSigned)
        addExt(out.cert.get(), issuer, NID_authority_key_identifier, "keyid:always");
    X509_sign(out.cert.get(), selfSigned ? out.key.get() : ca_.key.get(), EVP_sha256());
    return out;
}

bool CertFactory::writeCaPem(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    bool ok = PEM_write_X509(f, ca_.cert.get()) == 1;
    // The file is closed even when the write fails. The result is false if either the write or the
    // close fails.
    return std::fclose(f) == 0 && ok;
}

} // namespace sim
