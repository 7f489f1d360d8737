/*
 * Decides whether a password may go to an address and returns the refusal reason as user text, or
 * "" when it may. The text must survive a round trip through FormatAddress. Fixed special ranges
 * are then checked, before this PC's own and subnet broadcast addresses.
 */
#include "core/discovery/SecretTarget.h"

#include "core/discovery/AccountCommand.h"
#include "core/discovery/DiscoveryDatagram.h"

#include <algorithm>

std::string WhyNoSecretTo(const std::string& address, const LocalNetworks& pc) {
    const auto ip = ParseIpv4Text(address);
    // Leading zeros too: some resolvers read "010" as octal, so the text may not mean what the
    // check saw.
    if (!ip || FormatAddress(ip->data()) != address)
        return address + " is not a plain IPv4 address";
    const auto named = [&](const char* what) {
        return address + " is " + what + ": no password is sent there";
    };
    if ((*ip)[0] == 127)
        return named("a loopback address");
    if (*ip == Ipv4Bytes{0, 0, 0, 0})
        return named("the unspecified address");
    if (*ip == Ipv4Bytes{255, 255, 255, 255})
        return named("the broadcast address");
    // High nibble 1110 covers 224 to 239 in the first byte; 1111, checked next, covers 240 to 255,
    // after the exact broadcast address was already named.
    if (((*ip)[0] & 0xF0) == 0xE0)
        return named("a multicast address");
    if (((*ip)[0] & 0xF0) == 0xF0)
        return named("a reserved address");
    const auto has = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), address) != list.end();
    };
    if (has(pc.own))
        return named("this PC's own address");
    if (has(pc.broadcasts))
        return named("a subnet's broadcast address");
    return {};
}

// Fetches the local network addresses anew on each call, so the check runs against what
// LocalNetworkAddresses returns at that moment.
std::string WhyNoSecretTo(const std::string& address) {
    return WhyNoSecretTo(address, LocalNetworkAddresses());
}
