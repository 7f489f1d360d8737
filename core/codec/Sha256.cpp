/*
 * Computes SHA-256 incrementally. Update gathers input in a 64-byte buffer and hands each full
 * block to Transform, which runs the 64 compression rounds and adds the result into the eight-word
 * state. The running bit count also tells Update how full the buffer is, so no separate fill index
 * is kept. Finish appends the padding and length through Update itself, writes the state out
 * big-endian and resets, so one object can hash one message after another.
 */
#include "core/codec/Sha256.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t RotateRight(uint32_t x, int n) {
    // Every caller passes a shift between 2 and 25, so neither shift ever reaches 32.
    return (x >> n) | (x << (32 - n));
}

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
} // namespace

void Sha256::Reset() {
    // The first 32 bits of the fractional parts of the square roots of the first 8 primes.
    static constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::copy(std::begin(kInitial), std::end(kInitial), state_);
    bitCount_ = 0;
    std::memset(buffer_, 0, sizeof buffer_);
}

void Sha256::Transform(const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) // big-endian words, whatever the host order
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 |
               uint32_t(block[i * 4 + 2]) << 8 | uint32_t(block[i * 4 + 3]);
    // Extends the 16 message words to 64; each new word mixes four earlier ones, with all
    // arithmetic wrapping at 2^32.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 =
            RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 =
            RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const uint32_t choose = (e & f) ^ (~e & g);
        const uint32_t t1 = h + sum1 + choose + kRound[i] + w[i];
        const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = sum0 + majority;
        // Each round the eight working words move down one place, and only a and e take new
        // values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding rather than replacing chains this block onto all the blocks before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::Update(const void* data, size_t size) {
    auto in = static_cast<const uint8_t*>(data);
    // This is the number of bytes already waiting in the buffer, taken from the count before this
    // input is added: after 100 bytes, 100 % 64 = 36.
    size_t used = (bitCount_ / 8) % 64;
    bitCount_ += uint64_t(size) * 8;
    while (size > 0) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(buffer_ + used, in, take);
        used += take;
        in += take;
        size -= take;
        // A full block is compressed at once; a partial tail stays buffered for the next Update or
        // for Finish.
        if (used == 64) {
            Transform(buffer_);
            used = 0;
        }
    }
}

Sha256::Digest Sha256::Finish() {
    // Read before padding, because the Update calls below advance bitCount_ as well.
    const uint64_t bits = bitCount_;
    uint8_t pad[64] = {0x80};
    const size_t used = (bits / 8) % 64;
    // Pad to 56 mod 64, leaving room for the 8-byte big-endian length.
    const size_t padLen = used < 56 ? 56 - used : 120 - used;
    Update(pad, padLen);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(bits >> (56 - 8 * i));
    // These 8 bytes fill the last block exactly, so Transform runs and the buffer is left empty.
    Update(length, 8);

    Digest out;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = uint8_t(state_[i] >> (24 - 8 * k));
    // Clears the state so the next message starts fresh on the same object.
    Reset();
    return out;
}

std::string Sha256::Hex(std::string_view text) {
    Sha256 sha;
    sha.Update(text);
    const Digest digest = sha.Finish();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(digest.size() * 2, '0');
    for (size_t i = 0; i < digest.size(); ++i) {
        out[i * 2] = kHex[digest[i] >> 4];
        out[i * 2 + 1] = kHex[digest[i] & 15];
    }
    return out;
}
