// The page host's storage watcher: both bays and the data-match flag, read every 500 ms over a
// connection of its own, reported whenever something changed (and after the first pass).
#pragma once

#include "core/setup/RecorderLogin.h"
#include "core/setup/StorageState.h"

#include <chrono>
#include <functional>
#include <stop_token>

class HttpGet;

// One pass: storage info for bay 0 and 1, then the data match. A bay whose request fails counts
// as neither mounted nor ready; it keeps its file-system code, as the match keeps its value.
// A stop requested on `stop` (whose callback closes `http`) leaves the rest of the pass undone.
StorageSnapshot ReadStorage(HttpGet& http, const RecorderLogin& login, StorageSnapshot previous,
                            std::stop_token stop = {});

struct StorageWatchTiming {
    std::chrono::milliseconds settle{50};    // after a pass, before the connection closes
    std::chrono::milliseconds interval{500}; // between passes
};

// Reads passes until a stop is requested, calling `changed` (on the watcher's thread) after the
// first pass and after every pass that differs from the one before.
void WatchStorage(const RecorderLogin& login, std::stop_token stop,
                  const std::function<void(const StorageSnapshot&)>& changed,
                  StorageWatchTiming timing = {});
