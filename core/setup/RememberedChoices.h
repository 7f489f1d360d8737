// The ticks and confirmed passwords of the camera list, kept by MAC across a rescan.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RememberedChoice {
    std::string address;
    std::string mac;
    bool checked = false;
    std::string password;
};

class RememberedChoices {
public:
    // Called for every row before the list is cleared. Only rows with a known, non-empty
    // password are worth keeping; an entry with the same MAC is updated.
    void Remember(const std::string& address, const std::string& mac, bool checked,
                  bool passwordKnown, const std::string& password);
    // The entry for `mac` (exact comparison), if any.
    std::optional<RememberedChoice> Find(const std::string& mac) const;
    size_t Size() const { return choices_.size(); }

private:
    std::vector<RememberedChoice> choices_;
};
