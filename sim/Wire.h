// Small byte and text helpers of the simulator: Base64, MD5, addresses, query strings.
// Everything is bounded and never throws on malformed input.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Mac = std::array<uint8_t, 6>;
using Ipv4 = std::array<uint8_t, 4>;

// Standard-alphabet Base64 with "=" padding, no line breaks.
std::string base64Encode(const std::string& bytes);
// Decodes standard Base64; nullopt on any character outside the alphabet or bad padding.
std::optional<std::string> base64Decode(const std::string& text);
// 32 lower-case hexadecimal digits of the MD5 of the bytes.
std::string md5Hex(const std::string& bytes);
// Lower-case hexadecimal text of random bytes (from the OpenSSL generator).
std::string randomHex(size_t bytes);

// "a.b.c.d" with four decimal numbers 0..255; nullopt otherwise.
std::optional<Ipv4> parseIpv4(const std::string& text);
std::string ipv4Text(const Ipv4& ip);
// "xx:xx:xx:xx:xx:xx" (either case); nullopt otherwise.
std::optional<Mac> parseMac(const std::string& text);
std::string macText(const Mac& mac);

// Replaces %XX escapes; a "+" stays a "+" (devices take the raw form); a broken escape is
// kept as it stands.
std::string percentDecode(const std::string& text);
// Splits "a=1&b=2" into decoded pairs; a piece without "=" becomes a name with empty value.
// The first value of a repeated name wins.
std::map<std::string, std::string> parseQuery(const std::string& query);

// Little-endian 16/32-bit access into a byte vector (caller checks bounds).
uint16_t getLe16(const std::vector<uint8_t>& d, size_t at);
uint32_t getLe32(const std::vector<uint8_t>& d, size_t at);
void putLe16(std::vector<uint8_t>& d, size_t at, uint16_t v);
void putLe32(std::vector<uint8_t>& d, size_t at, uint32_t v);
// Copies text into d[at, at+size), zero-filled, truncated to size bytes (no terminator kept
// when the text fills the field).
void putText(std::vector<uint8_t>& d, size_t at, size_t size, const std::string& text);
// Text of a zero-filled field: the bytes up to the first NUL within size.
std::string getText(const std::vector<uint8_t>& d, size_t at, size_t size);

// Entity-escapes the characters the recorder escapes in its time-zone list.
std::string entityEscape(const std::string& text);

bool contains(const std::string& hay, const std::string& needle);

} // namespace sim
