// SHA-512 and SHA-512/256 message digests (FIPS 180-4), used for HTTP Digest authentication.
// SHA-512/256 is the same computation started from its own initial values, with the result cut
// to its first 32 bytes; it is chosen when the object is made.
//
// Feed any number of byte runs with Update, then Finish once: it writes DigestSize() bytes (64,
// or 32 for SHA-512/256) and leaves the object reset to the same variant, ready for a new
// message. Inputs of any length are accepted (the 128-bit length field carries the full byte
// count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha512 {
public:
    enum class Variant { Sha512, Sha512_256 };
    static constexpr size_t kMaxDigestSize = 64;

    explicit Sha512(Variant variant = Variant::Sha512) : variant_(variant) { Reset(); }

    size_t DigestSize() const { return variant_ == Variant::Sha512 ? 64 : 32; }

    // Back to the variant's initial values; any data fed so far is forgotten.
    void Reset();
    void Update(const void* data, size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    // Pads, writes DigestSize() bytes to `out` and resets.
    void Finish(uint8_t* out);

    // The digest of `text` as lower-case hexadecimal digits: 128 for SHA-512, 64 for
    // SHA-512/256.
    static std::string Hex(std::string_view text, Variant variant = Variant::Sha512);

private:
    void Transform(const uint8_t* block);

    Variant variant_;
    uint64_t state_[8];
    uint64_t byteCount_;
    uint8_t buffer_[128];
};
