/*
 * Keeps at most one entry per MAC, in the order first seen. Remember adds an entry or updates it
 * in place, and Find returns a copy by exact MAC.
 */
#include "core/setup/RememberedChoices.h"

#include <algorithm>

void RememberedChoices::Remember(const std::string& address, const std::string& mac,
                                 bool checked, bool passwordKnown, const std::string& password) {
    // A row without a known, non-empty password is dropped, and any existing entry for its MAC
    // stays unchanged.
    if (!passwordKnown || password.empty())
        return;
    auto it = std::find_if(choices_.begin(), choices_.end(),
                           [&](const RememberedChoice& c) { return c.mac == mac; });
    if (it == choices_.end()) {
        choices_.push_back({address, mac, checked, password});
        return;
    }
    // The address of an existing entry is not updated; the first-seen address is kept.
    it->checked = checked;
    it->password = password;
}

std::optional<RememberedChoice> RememberedChoices::Find(const std::string& mac) const {
    auto it = std::find_if(choices_.begin(), choices_.end(),
                           [&](const RememberedChoice& c) { return c.mac == mac; });
    if (it == choices_.end())
        return std::nullopt;
    return *it;
}
