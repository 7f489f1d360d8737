// The texts an account command is built from (address, MAC, user, passwords, as typed or given
// to skarvel-cli): parsed, printed back, and laid out in the request's slots.
#include "FuzzCheck.h"
#include "core/codec/Base64.h"
#include "core/discovery/AccountCommand.h"
#include "core/discovery/DiscoveryDatagram.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

namespace {
// A slot holds the Base64 form of its text followed by zero bytes up to kSlotSize, so an encoding
// longer than the slot breaks the property.
void CheckSlot(const uint8_t* slot, const std::string& text) {
    const std::string b64 = Base64Encode(text);
    FUZZ_CHECK(b64.size() <= kSlotSize);
    FUZZ_CHECK(std::memcmp(slot, b64.data(), b64.size()) == 0);
    for (size_t i = b64.size(); i < kSlotSize; ++i)
        FUZZ_CHECK(slot[i] == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Each text is capped in length except the new password, which takes whatever bytes remain.
    const std::string addressText = in.ConsumeRandomLengthString(32);
    const std::string macText = in.ConsumeRandomLengthString(40);
    const std::string user = in.ConsumeRandomLengthString(64);
    const std::string current = in.ConsumeRandomLengthString(64);
    const std::string next = in.ConsumeRemainingBytesAsString();

    // A parsed address, printed and parsed again, must give the same four bytes; the MAC below is
    // held to the same round trip.
    const auto ip = ParseIpv4Text(addressText);
    if (ip) {
        const auto again = ParseIpv4Text(FormatAddress(ip->data()));
        FUZZ_CHECK(again && *again == *ip);
    }
    const auto mac = ParseMacText(macText);
    if (mac) {
        const auto again = ParseMacText(FormatMac(mac->data()));
        FUZZ_CHECK(again && *again == *mac);
    }
    // An unparsed address or MAC falls back to a default-constructed value, so the builders still
    // run on every input.
    const MacBytes m = mac.value_or(MacBytes{});
    const Ipv4Bytes a = ip.value_or(Ipv4Bytes{});
    // fits is true only when all three texts can be made into slots.
    const bool fits = MakeSlot(user) && MakeSlot(current) && MakeSlot(next);

    // Builds a verify-account request: the header followed by the user and current-password slots,
    // with the opcode read as a little-endian 16-bit value at offset 4.
    if (const auto verify = BuildVerifyAccount(1, m, a, user, current)) {
        FUZZ_CHECK(verify->size() == kHeaderSize + 2 * kSlotSize);
        FUZZ_CHECK(ReadLe16(verify->data(), verify->size(), 4) == OP_VERIFY_ACCOUNT);
        CheckSlot(verify->data() + kHeaderSize, user);
        CheckSlot(verify->data() + kHeaderSize + kSlotSize, current);
    } else {
        // A refused verify request must be explained by the user or current password not fitting.
        FUZZ_CHECK(!MakeSlot(user) || !MakeSlot(current));
    }
    if (const auto set = BuildSetAccountPassword(2, m, a, user, current, next)) {
        // Together with the else branch, this makes the set request built exactly when all three
        // texts fit.
        FUZZ_CHECK(fits);
        // user, current password, user again, new password
        FUZZ_CHECK(set->size() == kHeaderSize + 4 * kSlotSize);
        FUZZ_CHECK(ReadLe16(set->data(), set->size(), 4) == OP_SET_ACCOUNT_PASSWORD);
        CheckSlot(set->data() + kHeaderSize, user);
        CheckSlot(set->data() + kHeaderSize + kSlotSize, current);
        CheckSlot(set->data() + kHeaderSize + 2 * kSlotSize, user);
        CheckSlot(set->data() + kHeaderSize + 3 * kSlotSize, next);
    } else {
        FUZZ_CHECK(!fits);
    }
    return 0;
}
