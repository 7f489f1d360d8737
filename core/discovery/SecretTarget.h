// Where a password may go. A search reply and a recorder's camera list may name any address;
// one that is loopback, unspecified, broadcast, multicast or this PC's own would hand the
// secret to a local service or to everyone on the LAN. Such devices are still shown, with the
// reason, but nothing secret is sent to them.
#pragma once

#include "core/platform/LocalAdapters.h"

#include <functional>
#include <string>

// "" when `address` (a dotted quad) may receive a password, else why not, as the user reads it.
// Anything that is not a dotted quad is refused too: a name could resolve to anything.
std::string WhyNoSecretTo(const std::string& address, const LocalNetworks& pc);
// The same against this PC's addresses as they are now.
std::string WhyNoSecretTo(const std::string& address);

// The rule the senders apply; tests that talk to a loopback peer pass one that allows it.
using SecretTargetRule = std::function<std::string(const std::string& address)>;
