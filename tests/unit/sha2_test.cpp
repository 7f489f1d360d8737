#include "core/codec/Sha256.h"
#include "core/codec/Sha512.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>

namespace {
std::string OracleHex(const EVP_MD* md, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, md, nullptr);
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += "0123456789abcdef"[digest[i] >> 4];
        out += "0123456789abcdef"[digest[i] & 15];
    }
    return out;
}

std::string ToHex(const uint8_t* bytes, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += "0123456789abcdef"[bytes[i] >> 4];
        out += "0123456789abcdef"[bytes[i] & 15];
    }
    return out;
}

// Lengths where the padding changes shape (the length field fits in the last block or needs
// another one: 55/56/63/64 for SHA-256, 111/112/127/128 for the SHA-512 family), several
// blocks, and a megabyte. Every input is fed whole and then in uneven pieces to one object
// that has already finished a message, so buffering and the reset after Finish are covered.
TEST(Sha2, MatchesOpenSslAcrossPaddingBoundaries) {
    std::mt19937 rng(7616);
    Sha256 sha256;
    Sha512 sha512(Sha512::Variant::Sha512);
    Sha512 sha512_256(Sha512::Variant::Sha512_256);
    sha256.Update("left over from before");
    sha256.Finish();
    uint8_t skipped[Sha512::kMaxDigestSize];
    sha512_256.Update("left over from before");
    sha512_256.Finish(skipped);

    for (size_t len : {0, 1, 55, 56, 57, 63, 64, 65, 111, 112, 113, 127, 128, 129, 300, 1 << 20}) {
        SCOPED_TRACE("length " + std::to_string(len));
        std::string data(len, '\0');
        for (char& c : data)
            c = static_cast<char>(rng() & 0xFF);
        const std::string want256 = OracleHex(EVP_sha256(), data);
        const std::string want512 = OracleHex(EVP_sha512(), data);
        const std::string want512_256 = OracleHex(EVP_sha512_256(), data);
        EXPECT_EQ(Sha256::Hex(data), want256);
        EXPECT_EQ(Sha512::Hex(data), want512);
        EXPECT_EQ(Sha512::Hex(data, Sha512::Variant::Sha512_256), want512_256);

        for (size_t at = 0; at < len;) {
            const size_t take = std::min<size_t>(len - at, 1 + rng() % 200);
            sha256.Update(data.data() + at, take);
            sha512.Update(data.data() + at, take);
            sha512_256.Update(data.data() + at, take);
            at += take;
        }
        const Sha256::Digest d256 = sha256.Finish();
        EXPECT_EQ(ToHex(d256.data(), d256.size()), want256);
        uint8_t d[Sha512::kMaxDigestSize];
        ASSERT_EQ(sha512.DigestSize(), 64u);
        sha512.Finish(d);
        EXPECT_EQ(ToHex(d, 64), want512);
        ASSERT_EQ(sha512_256.DigestSize(), 32u);
        sha512_256.Finish(d);
        EXPECT_EQ(ToHex(d, 32), want512_256);
    }
}

// The published one-block examples, so that the oracle's own set-up is checked once too.
TEST(Sha2, AbcExamples) {
    EXPECT_EQ(Sha256::Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha512::Hex("abc", Sha512::Variant::Sha512_256),
              "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23");
}
} // namespace
