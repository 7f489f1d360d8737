/*
 * Builds the selection page's recorder rows from one snapshot of the search records, formats MACs
 * for labels and drives a search. ListRecorders first keeps the records for the KVR-880X model and
 * numbers them in order. It then marks each row unusable, either for its address against the PC's
 * networks or for a conflict among the rows. RunRecorderSearch is independent of the listing and
 * only starts a search and polls it.
 */
#include "core/setup/RecorderListing.h"

#include "core/discovery/DeviceSearch.h"
#include "core/discovery/SecretTarget.h"
#include "core/platform/SleepUnlessStopped.h"

#include <cctype>
#include <set>

namespace {
// Counts per MAC the addresses it was seen at, and per address its MACs; the same pair through
// a second adapter is one.
std::string Conflict(const RecorderRow& row, const std::vector<RecorderRow>& rows) {
    std::set<std::string> addressesOfMac, macsOfAddress;
    for (const RecorderRow& other : rows) {
        if (other.mac == row.mac)
            addressesOfMac.insert(other.address);
        if (other.address == row.address)
            macsOfAddress.insert(other.mac);
    }
    // A MAC conflict is reported ahead of an address conflict; a row carries only one message.
    if (addressesOfMac.size() > 1)
        return "MAC " + row.mac + " answered from " + std::to_string(addressesOfMac.size()) +
               " addresses";
    if (macsOfAddress.size() > 1)
        return row.address + " answered with " + std::to_string(macsOfAddress.size()) + " MACs";
    return {};
}
} // namespace

std::vector<RecorderRow> ListRecorders(const CDeviceSearch& search) {
    std::vector<RecorderRow> rows;
    // One snapshot, so a search started meanwhile cannot mix two result sets.
    for (const DeviceRecord& r : search.Records()) {
        const std::string address = AddressTextOf(r);
        if (ModelNameOf(r) != "KVR-880X" || address == "0.0.0.0")
            continue;
        // The number is taken before the push, so the first kept row is 1, and skipped records use
        // no number.
        rows.push_back({static_cast<int>(rows.size()) + 1, address, MacTextOf(r), {}});
    }
    // The PC's local networks are read once and used for every row.
    const LocalNetworks pc = LocalNetworkAddresses();
    for (RecorderRow& row : rows) {
        row.unusable = WhyNoSecretTo(row.address, pc);
        // The conflict check runs only when the address itself is allowed, so the address reason
        // wins. Rows already unusable still count in other rows' conflicts.
        if (row.unusable.empty())
            row.unusable = Conflict(row, rows);
    }
    return rows;
}

std::string MacForLabel(const std::string& macText) {
    // An empty MAC means no row is chosen, so the label placeholder is shown.
    if (macText.empty())
        return "xxxxxxxxxxxxxxxx";
    std::string out;
    for (char c : macText)
        if (c != ':')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

SearchOutcome RunRecorderSearch(CDeviceSearch& search, std::stop_token stop,
                                SearchTiming timing) {
    // A stop already requested returns Incomplete without sending a probe.
    if (stop.stop_requested())
        return SearchOutcome::Incomplete;
    if (search.StartSearch() != SEARCH_RUNNING)
        return SearchOutcome::NotSent;
    // The loop ends on a stop, when the search leaves the running state, or after maxPolls (by
    // default 70 × 100 ms, about 7 s).
    for (int i = 0; i < timing.maxPolls; ++i)
        if (!SleepUnlessStopped(stop, timing.pollInterval) || search.State() != SEARCH_RUNNING)
            break;
    // Only SEARCH_DONE counts as Done; a search still running after the last poll is Incomplete.
    return search.State() == SEARCH_DONE ? SearchOutcome::Done : SearchOutcome::Incomplete;
}
