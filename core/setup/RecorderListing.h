// What the selection page makes of a finished search: the rows it lists, and the MAC text its
// pop-ups show.
#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

class CDeviceSearch;

struct RecorderRow {
    int number = 0; // counts listed rows from 1
    std::string address;
    std::string mac;
    // Why nothing may be sent to this recorder ("" when it may): an address that may not
    // receive a password (SecretTarget.h), or a conflict in the search, its MAC at several
    // addresses or its address with several MACs, where which one is real cannot be told.
    std::string unusable;
};

// Rows for the records whose model is exactly "KVR-880X" and whose address is not "0.0.0.0", in
// record order; duplicates from a second adapter are listed too. Every row is listed, usable
// or not; `unusable` says which are not.
std::vector<RecorderRow> ListRecorders(const CDeviceSearch& search);

// The MAC as the label on the recorder prints it: colons removed, upper case;
// "xxxxxxxxxxxxxxxx" when no row is chosen.
std::string MacForLabel(const std::string& macText);

enum class SearchOutcome {
    NotSent,    // the probe could not go out
    Incomplete, // stopped, or not done within the polls
    Done,
};

struct SearchTiming {
    std::chrono::milliseconds pollInterval{100};
    int maxPolls = 70;
};

// Starts the search and polls it until it ends or a stop is requested. Runs on the page's
// worker thread.
SearchOutcome RunRecorderSearch(CDeviceSearch& search, std::stop_token stop,
                                SearchTiming timing = {});
