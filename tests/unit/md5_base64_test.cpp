/*
 * Checks Md5 and Base64Encode against the published test vectors and against OpenSSL's EVP
 * routines on random data. Md5 hashes either in one call through Md5::Hex or step by step through
 * Update and Finish, and Finish leaves the object ready for a new message.
 */
#include "core/codec/Base64.h"
#include "core/codec/Md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>

namespace {
TEST(Md5, Rfc1321TestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases)
        EXPECT_EQ(Md5::Hex(input), digest) << '"' << input << '"';
}

// Reference MD5 from OpenSSL, written as lower-case hex with the high nibble first, to compare
// with Md5::Hex.
std::string OracleMd5Hex(const std::string& data) {
    unsigned char digest[16];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string OracleBase64(const std::string& data) {
    // EVP_EncodeBlock writes 4 characters for each started 3-byte group, plus a NUL. For 4 bytes
    // the buffer is 4*2+1 = 9, and the call returns 8, the length without the NUL, which the
    // resize keeps.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Every length around the padding boundaries (55/56/64 bytes per block) and beyond one block,
// with all byte values, fed whole and in uneven pieces.
TEST(Md5AndBase64, MatchOpenSslOnRandomInputOfEveryLength) {
    // The seed is fixed, so a failing length can be reproduced.
    std::mt19937 rng(1234);
    for (size_t len = 0; len <= 300; ++len) {
        std::string data(len, '\0');
        for (char& c : data)
            c = static_cast<char>(rng() & 0xFF);
        ASSERT_EQ(Md5::Hex(data), OracleMd5Hex(data)) << "length " << len;
        ASSERT_EQ(Base64Encode(data), OracleBase64(data)) << "length " << len;

        Md5 pieces;
        for (size_t at = 0; at < len;) {
            // Pieces of 1 to 70 bytes, so some Update calls cross the 64-byte block boundary and
            // others fill less than a block.
            const size_t take = std::min<size_t>(len - at, 1 + rng() % 70);
            pieces.Update(data.data() + at, take);
            at += take;
        }
        const Md5::Digest d = pieces.Finish();
        std::string hex;
        for (uint8_t b : d)
            hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
        ASSERT_EQ(hex, OracleMd5Hex(data)) << "pieces, length " << len;
    }
}

// After Finish the object starts over, so the digest is that of abc alone, whose first byte is
// 0x90 and last byte 0x72, and not that of junkabc.
TEST(Md5, FinishResetsForTheNextMessage) {
    Md5 md5;
    md5.Update("junk");
    md5.Finish();
    md5.Update("abc");
    const Md5::Digest d = md5.Finish();
    EXPECT_EQ(d[0], 0x90);
    EXPECT_EQ(d[15], 0x72);
}

TEST(Base64, Rfc4648TestVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"admin:", "YWRtaW46"}, // Basic credentials with an empty password
        {"\xfb\xff", "+/8="},   // the last two alphabet characters
    };
    for (const auto& [input, encoded] : cases)
        EXPECT_EQ(Base64Encode(input), encoded) << '"' << input << '"';
}
} // namespace
