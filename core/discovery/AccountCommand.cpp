/*
 * Builds and reads the binary datagrams of the discovery protocol's account commands. Build writes
 * a fixed header (two magic bytes, sequence, opcode, target MAC and IPv4 address, payload length),
 * then one fixed-size slot per text, each holding the Base64 form of the device-encoded text. If
 * any text does not fit its slot, no datagram is produced. For replies, AnswerNamesRequest matches
 * a reply to its request by sequence, opcode and MAC, and DecideAnswer turns a reply's opcode and
 * status into a verdict plus flags for what the caller keeps.
 */
#include "core/discovery/AccountCommand.h"

#include "core/discovery/DiscoveryDatagram.h"
#include "core/codec/Base64.h"
#include "core/codec/TextEncoding.h"

#include <cstring>

namespace {
// Empty fields are kept: "1..2.3" splits into four parts with an empty second part, and text
// without the separator gives a single part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos
                                                                     : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<uint8_t> Header(uint16_t sequence, uint16_t opcode, const MacBytes& mac,
                            const Ipv4Bytes& address, uint16_t payload) {
    std::vector<uint8_t> h(kHeaderSize, 0);
    h[0] = 0xFD;
    h[1] = 0xFD;
    // Multi-byte fields are little-endian, so sequence 0x1234 is written as 34 12.
    h[2] = sequence & 0xFF;
    h[3] = sequence >> 8;
    h[4] = opcode & 0xFF;
    h[5] = opcode >> 8;
    std::memcpy(&h[6], mac.data(), 6);
    std::memcpy(&h[12], address.data(), 4);
    h[16] = 0x77;
    h[17] = 0x77;
    h[18] = 0x01;
    h[19] = 0x00;
    // The payload length counts the slots that Build appends after this header.
    h[20] = payload & 0xFF;
    h[21] = payload >> 8;
    return h;
}

std::optional<std::vector<uint8_t>> Build(uint16_t sequence, uint16_t opcode, const MacBytes& mac,
                                          const Ipv4Bytes& address,
                                          std::initializer_list<const std::string*> texts) {
    std::vector<uint8_t> out =
        Header(sequence, opcode, mac, address, static_cast<uint16_t>(texts.size() * kSlotSize));
    for (const std::string* text : texts) {
        auto slot = MakeSlot(*text);
        // If one text cannot fit, the whole datagram is discarded rather than sent as a shortened
        // command.
        if (!slot)
            return std::nullopt;
        out.insert(out.end(), slot->begin(), slot->end());
    }
    return out;
}
} // namespace

std::optional<Ipv4Bytes> ParseIpv4Text(const std::string& text) {
    const auto parts = Split(text, '.');
    if (parts.size() != 4)
        return std::nullopt;
    Ipv4Bytes out{};
    for (size_t i = 0; i < 4; ++i) {
        const std::string& p = parts[i];
        // At most three decimal digits are allowed, so stoi cannot overflow; leading zeros are
        // accepted, and "010" reads as 10.
        if (p.empty() || p.size() > 3 || p.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int v = std::stoi(p);
        if (v > 255)
            return std::nullopt;
        out[i] = static_cast<uint8_t>(v);
    }
    return out;
}

std::optional<MacBytes> ParseMacText(const std::string& text) {
    const auto parts = Split(text, ':');
    if (parts.size() != 6)
        return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    MacBytes out{};
    for (size_t i = 0; i < 6; ++i) {
        if (parts[i].empty())
            return std::nullopt;
        unsigned value = 0;
        for (char c : parts[i]) {
            // The null check is needed because strchr also finds the terminating null of kDigits.
            const char* hit = c ? std::strchr(kDigits, c) : nullptr;
            if (hit)
                value = (value << 4) | static_cast<unsigned>(hit - kDigits);
        }
        // Only the low byte is kept: digits shift in four bits at a time, so "abc" yields 0xbc.
        out[i] = static_cast<uint8_t>(value & 0xFF);
    }
    return out;
}

std::optional<std::array<uint8_t, kSlotSize>> MakeSlot(const std::string& text) {
    std::array<uint8_t, kSlotSize> slot{};
    // An empty text leaves the slot zero-filled.
    if (text.empty())
        return slot;
    const std::string encoded = Base64Encode(ToDeviceText(text));
    // Base64 takes 4 characters per 3 bytes, rounded up, so a 9-byte password needs 12 characters;
    // any result longer than the slot is refused.
    if (encoded.size() > kSlotSize)
        return std::nullopt;
    std::memcpy(slot.data(), encoded.data(), encoded.size());
    return slot;
}

std::optional<std::vector<uint8_t>> BuildVerifyAccount(uint16_t sequence, const MacBytes& mac,
                                                       const Ipv4Bytes& address,
                                                       const std::string& user,
                                                       const std::string& password) {
    return Build(sequence, OP_VERIFY_ACCOUNT, mac, address, {&user, &password});
}

std::optional<std::vector<uint8_t>> BuildSetAccountPassword(uint16_t sequence, const MacBytes& mac,
                                                            const Ipv4Bytes& address,
                                                            const std::string& user,
                                                            const std::string& current,
                                                            const std::string& newPassword) {
    // The user goes in twice, in the first and third slots, around the current and new passwords.
    return Build(sequence, OP_SET_ACCOUNT_PASSWORD, mac, address,
                 {&user, &current, &user, &newPassword});
}

bool AnswerNamesRequest(const uint8_t* data, size_t size, const ExpectedAnswer& expected) {
    // Only replies that start with the two FD magic bytes and are long enough for a full header
    // can match.
    if (size < kHeaderSize || data[0] != 0xFD || data[1] != 0xFD)
        return false;
    // Sequence, opcode and MAC are read from the same offsets where Header writes them.
    return ReadLe16(data, size, 2) == expected.sequence &&
           ReadLe16(data, size, 4) == expected.opcode &&
           std::memcmp(data + 6, expected.mac.data(), 6) == 0;
}

bool IsRefusalMarker(const uint8_t* data, size_t size) {
    return size >= 5 && std::memcmp(data, "yesno", 5) == 0;
}

AnswerDecision DecideAnswer(const uint8_t* data, size_t size, const MacBytes& targetMac) {
    AnswerDecision d;
    const bool yesno = size >= 5 && std::memcmp(data, "yesno", 5) == 0;
    if (size < 18) {
        // Too short to carry an opcode and status: only the refusal marker means anything.
        d.verdict = yesno ? AnswerVerdict::Failure : AnswerVerdict::Ignore;
        return d;
    }
    d.opcode = ReadLe16(data, size, 4);
    // In answers the bytes at offset 16 carry the status; zero means success for every opcode
    // handled below.
    const uint16_t status = ReadLe16(data, size, 16);
    switch (d.opcode) {
    case 0x00A3:
        d.setsResult = true;
        if (status == 0) {
            // Only a successful answer to this opcode carries a result, read as 32 bits from
            // offset 22.
            d.result = static_cast<int32_t>(ReadLe32(data, size, 22, 0));
            d.verdict = AnswerVerdict::Success;
        } else {
            d.verdict = AnswerVerdict::Failure;
        }
        return d;
    case 0x00A4:
    case 0x00A2:
    case 0x00A7:
    case 0x00AA:
    case 0x00C0:
        d.verdict = status == 0 ? AnswerVerdict::Success : AnswerVerdict::Failure;
        return d;
    case 0x00A6:
        d.verdict = status == 0 ? AnswerVerdict::Success : AnswerVerdict::Failure;
        d.keepInfo = status == 0;
        return d;
    case 0x00A1:
        if (status != 0) {
            d.verdict = AnswerVerdict::Failure;
        } else if (size >= kMacOffset + 6 &&
                   std::memcmp(data + kMacOffset, targetMac.data(), 6) == 0) {
            // Success also needs the MAC at kMacOffset to be the target's; a zero status with any
            // other MAC leaves the verdict as default-constructed.
            d.verdict = AnswerVerdict::Success;
            d.keepSearch = true;
        }
        return d;
    default:
        // Unknown opcodes are judged like short answers, where only the refusal marker counts.
        d.verdict = yesno ? AnswerVerdict::Failure : AnswerVerdict::Ignore;
        return d;
    }
}
