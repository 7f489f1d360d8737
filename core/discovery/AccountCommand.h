// The two account commands of the recorders' UDP protocol as bytes: requests built from texts,
// answers decided by opcode and status. No transport here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint16_t OP_VERIFY_ACCOUNT = 0x00A3;
constexpr uint16_t OP_SET_ACCOUNT_PASSWORD = 0x00A4;
constexpr size_t kSlotSize = 64;

using MacBytes = std::array<uint8_t, 6>;
using Ipv4Bytes = std::array<uint8_t, 4>;

// "a.b.c.d": exactly four decimal numbers of 0..255.
std::optional<Ipv4Bytes> ParseIpv4Text(const std::string& text);
// Exactly six ":"-separated groups; characters outside "0123456789abcdef" are skipped, as the
// search prints MACs in lower case. An empty group is refused.
std::optional<MacBytes> ParseMacText(const std::string& text);

// One 64-byte slot: the Base64 of the text in the device encoding, zero-filled; an empty text
// gives zeros. nullopt when the Base64 form is longer than the slot.
std::optional<std::array<uint8_t, kSlotSize>> MakeSlot(const std::string& text);

// Full requests (header + slots), or nullopt when a text does not fit its slot.
std::optional<std::vector<uint8_t>> BuildVerifyAccount(uint16_t sequence, const MacBytes& mac,
                                                       const Ipv4Bytes& address,
                                                       const std::string& user,
                                                       const std::string& password);
std::optional<std::vector<uint8_t>> BuildSetAccountPassword(uint16_t sequence, const MacBytes& mac,
                                                            const Ipv4Bytes& address,
                                                            const std::string& user,
                                                            const std::string& current,
                                                            const std::string& newPassword);

enum class AnswerVerdict { Ignore, Success, Failure };

struct AnswerDecision {
    AnswerVerdict verdict = AnswerVerdict::Ignore;
    uint16_t opcode = 0;
    int32_t result = 0;        // for an answered verify: its result code (0 on failure)
    bool setsResult = false;   // true when this answer decides `result`
    bool keepInfo = false;     // 0x00A6 success: keep a copy
    bool keepSearch = false;   // 0x00A1 success: keep a copy
};

// What an answer must carry to belong to the request that is waiting: the request's sequence,
// its opcode and the device's MAC, in the common header.
struct ExpectedAnswer {
    uint16_t sequence = 0;
    uint16_t opcode = 0;
    MacBytes mac{};
};
// True when the datagram's header names this request. The bare refusal marker ("yesno", no
// header) names nothing and is judged by where it came from alone.
bool AnswerNamesRequest(const uint8_t* data, size_t size, const ExpectedAnswer& expected);
bool IsRefusalMarker(const uint8_t* data, size_t size);

// Decides what one answer means while a command waits. `targetMac` is what an 0x00A1 answer must
// carry. Never reads past `size`.
AnswerDecision DecideAnswer(const uint8_t* data, size_t size, const MacBytes& targetMac);
