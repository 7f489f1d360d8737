// SHA-256 message digest (FIPS 180-4), used for HTTP Digest authentication.
//
// Feed any number of byte runs with Update, then Finish once: it yields the 32-byte digest and
// leaves the object reset, ready for a new message. Inputs of any length are accepted; the bit
// count wraps at 2^64 as the algorithm prescribes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256() { Reset(); }

    // Back to the standard initial values; any data fed so far is forgotten.
    void Reset();
    void Update(const void* data, size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    // Pads, returns the digest and resets.
    Digest Finish();

    // The digest of `text` as 64 lower-case hexadecimal digits.
    static std::string Hex(std::string_view text);

private:
    void Transform(const uint8_t* block);

    uint32_t state_[8];
    uint64_t bitCount_;
    uint8_t buffer_[64];
};
