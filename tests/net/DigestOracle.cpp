/*
 * Checks HTTP Digest answers independently of the code under test, using OpenSSL to hash.
 * OracleDigestHex turns an algorithm name and data into a lowercase hex digest.
 * ParseDigestAuthorization splits an Authorization header into a name-to-value map. The two
 * DigestAnswerIsRight overloads parse the header, compare its fields with what the server side
 * issued, and recompute the expected response from user, password, method and target. The first
 * overload also covers algorithm, opaque, userhash and session variants; the second is MD5 only
 * and checks fewer fields.
 */
#include "DigestOracle.h"

#include <openssl/evp.h>
#include <strings.h>

namespace {
// Requires more than five characters, so a bare "-sess" is not a session name. The match ignores
// case: "MD5-SESS" counts.
bool EndsWithSess(const std::string& algorithm) {
    return algorithm.size() > 5 &&
           strcasecmp(algorithm.c_str() + algorithm.size() - 5, "-sess") == 0;
}

std::string OracleMd5Hex(const std::string& data) {
    return OracleDigestHex("MD5", data);
}
} // namespace

// A "-sess" suffix is dropped before lookup, so "SHA-256-sess" hashes with SHA-256. An unknown
// name returns an empty string, which the first DigestAnswerIsRight treats as a failed check.
std::string OracleDigestHex(const std::string& algorithm, const std::string& data) {
    std::string name = algorithm;
    if (EndsWithSess(name))
        name.resize(name.size() - 5);
    const EVP_MD* md = nullptr;
    if (strcasecmp(name.c_str(), "MD5") == 0)
        md = EVP_md5();
    else if (strcasecmp(name.c_str(), "SHA-256") == 0)
        md = EVP_sha256();
    else if (strcasecmp(name.c_str(), "SHA-512-256") == 0)
        md = EVP_sha512_256();
    if (!md)
        return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, md, nullptr);
    std::string hex;
    // Each byte becomes two lowercase hex characters, high nibble first: 0xA5 gives "a5", so an
    // MD5 digest gives 32 characters.
    for (unsigned i = 0; i < size; ++i) {
        hex += "0123456789abcdef"[digest[i] >> 4];
        hex += "0123456789abcdef"[digest[i] & 15];
    }
    return hex;
}

std::map<std::string, std::string> ParseDigestAuthorization(const std::string& value) {
    std::map<std::string, std::string> out;
    // Only a header starting with exactly "Digest " (case-sensitive) is parsed; anything else
    // yields an empty map.
    if (value.rfind("Digest ", 0) != 0)
        return out;
    size_t at = 7;
    while (at < value.size()) {
        const size_t eq = value.find('=', at);
        if (eq == std::string::npos)
            break;
        std::string name = value.substr(at, eq - at);
        std::string v;
        size_t next;
        // A quoted value ends at the closing quote, and a backslash keeps the next character
        // literally. The next comma is searched from the closing quote, so commas inside quotes do
        // not split the value.
        if (eq + 1 < value.size() && value[eq + 1] == '"') {
            size_t i = eq + 2;
            for (; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                v += value[i];
            }
            next = value.find(',', i);
        } else {
            next = value.find(',', eq);
            v = value.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        // A name given twice keeps its last value.
        out[name] = v;
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return out;
}

bool DigestAnswerIsRight(const std::string& authorization, const std::string& user,
                         const std::string& password, const DigestServerSide& server,
                         const std::string& method, const std::string& target) {
    auto p = ParseDigestAuthorization(authorization);
    // An empty server algorithm means MD5. The header must name the algorithm in the same
    // spelling, because the comparison is case-sensitive.
    const std::string algorithm = server.algorithm.empty() ? "MD5" : server.algorithm;
    auto h = [&](const std::string& data) { return OracleDigestHex(algorithm, data); };
    // With userhash, the username sent is the hash of "user:realm", not the plain name.
    const std::string sentUser = server.userhash ? h(user + ":" + server.realm) : user;
    if (p["username"] != sentUser || p["realm"] != server.realm || p["nonce"] != server.nonce ||
        p["uri"] != target || p["qop"] != "auth" || p["algorithm"] != algorithm)
        return false;
    // An opaque must be absent when the server issued none, and must match when it issued one.
    if (server.opaque.empty() ? p.count("opaque") != 0 : p["opaque"] != server.opaque)
        return false;
    if (server.userhash ? p["userhash"] != "true" : p.count("userhash") != 0)
        return false;
    std::string ha1 = h(user + ":" + server.realm + ":" + password);
    // Session variants rehash HA1 with the server nonce and the client cnonce.
    if (server.session || EndsWithSess(algorithm))
        ha1 = h(ha1 + ":" + server.nonce + ":" + p["cnonce"]);
    const std::string ha2 = h(method + ":" + target);
    const std::string expected = h(ha1 + ":" + server.nonce + ":" + p["nc"] + ":" + p["cnonce"] +
                                   ":" + p["qop"] + ":" + ha2);
    // An unknown algorithm makes expected empty, so an empty response cannot pass.
    return !expected.empty() && p["response"] == expected;
}

// Neither qop nor algorithm is checked here. A field missing from the header reads as an empty
// string through operator[], which also inserts it into the map.
bool DigestAnswerIsRight(const std::string& authorization, const std::string& user,
                         const std::string& password, const std::string& realm,
                         const std::string& nonce, const std::string& method,
                         const std::string& target) {
    auto p = ParseDigestAuthorization(authorization);
    if (p["username"] != user || p["realm"] != realm || p["nonce"] != nonce ||
        p["uri"] != target)
        return false;
    const std::string ha1 = OracleMd5Hex(user + ":" + realm + ":" + password);
    const std::string ha2 = OracleMd5Hex(method + ":" + target);
    const std::string expected = OracleMd5Hex(ha1 + ":" + nonce + ":" + p["nc"] + ":" +
                                              p["cnonce"] + ":" + p["qop"] + ":" + ha2);
    return p["response"] == expected;
}
