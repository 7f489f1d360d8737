/*
 * Reads the system's interface list with getifaddrs in two separate passes and frees it after
 * each. LocalAdapterAddresses keeps IPv4 addresses of interfaces that are up and not loopback, and
 * also drops any 127.x address. LocalNetworkAddresses keeps every IPv4 address, then derives a
 * subnet broadcast for each one whose netmask leaves at least two host bits.
 */
#include "core/platform/LocalAdapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
std::string Text(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}
} // namespace

std::vector<std::string> LocalAdapterAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::vector<std::string> out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        // The cast is valid because the family was checked as AF_INET just above.
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        // A 127.x address on another interface still goes nowhere.
        if ((ntohl(address.s_addr) >> 24) == 127)
            continue;
        const std::string text = Text(address);
        if (!text.empty())
            out.push_back(text);
    }
    freeifaddrs(list);
    return out;
}

LocalNetworks LocalNetworkAddresses() {
    LocalNetworks out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        out.own.push_back(Text(address));
        if (!a->ifa_netmask)
            continue;
        const uint32_t mask =
            ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
        // A /31 or /32 has no broadcast of its own.
        if (mask == 0 || (~mask) <= 1)
            continue;
        in_addr broadcast{htonl((ntohl(address.s_addr) & mask) | ~mask)};
        out.broadcasts.push_back(Text(broadcast));
    }
    freeifaddrs(list);
    return out;
}
