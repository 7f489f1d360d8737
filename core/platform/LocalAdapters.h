// The local IPv4 addresses a broadcast can leave through: one per address of every interface
// that is up and is not loopback, in the order the system lists them.
//
// Taken from the interfaces, never from the host name: on Linux the name resolves to whatever
// /etc/hosts says, which on Debian and Ubuntu is 127.0.1.1.
#pragma once

#include <string>
#include <vector>

// Dotted-quad texts; empty when the system lists no such address (or cannot list them).
std::vector<std::string> LocalAdapterAddresses();

// Every IPv4 address this PC holds, on any interface (up or not, loopback too), and the
// subnet broadcast of each that has one: what a device must never be mistaken for.
struct LocalNetworks {
    std::vector<std::string> own;        // dotted quads
    std::vector<std::string> broadcasts; // the subnets' broadcast addresses
};
LocalNetworks LocalNetworkAddresses();
