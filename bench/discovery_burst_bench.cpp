// How many recorders one search lists when they all answer the probe at once. Run inside the
// namespaces of scripts/netns against a simulator with --expect recorders (bench/discovery_burst
// does that for each size); prints one line per search and the medians.
//
//   skarvel_bench_discovery --expect N [--rounds R]
//
// The adapters are the harness's (SKARVEL_PC_ADDRESSES) when it names them: the burst is
// measured, not how the adapters are listed.
#include "core/discovery/DeviceSearch.h"
#include "core/setup/RecorderListing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
long Median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Peak resident memory of this process, in KiB.
long PeakRssKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}
} // namespace

int main(int argc, char** argv) {
    long expect = 0;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--expect") == 0)
            expect = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
    }
    if (expect <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s --expect N [--rounds R]\n", argv[0]);
        return 2;
    }
    std::vector<long> listed, lost, ms;
    for (int round = 1; round <= rounds; ++round) {
        DeviceSearchOptions options;
        if (const char* env = std::getenv("SKARVEL_PC_ADDRESSES")) {
            std::vector<std::string> adapters;
            std::istringstream in(env);
            for (std::string a; in >> a;)
                adapters.push_back(a);
            options.adapters = [adapters] { return adapters; };
        }
        CDeviceSearch search(options);
        const std::stop_token run; // never stopped
        const auto start = std::chrono::steady_clock::now();
        if (RunRecorderSearch(search, run, {std::chrono::milliseconds(5), 2000}) !=
            SearchOutcome::Done) {
            std::fprintf(stderr, "round %d: the search did not complete\n", round);
            return 1;
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::set<std::string> recorders; // one per recorder, whichever adapter saw it
        for (const RecorderRow& row : ListRecorders(search))
            recorders.insert(row.address + " " + row.mac);
        const long found = static_cast<long>(recorders.size());
        listed.push_back(found);
        lost.push_back(expect - found);
        ms.push_back(static_cast<long>(took.count()));
        std::printf("round %d: recorders %ld listed %ld lost %ld records %d search %ld ms\n", round,
                    expect, found, expect - found, search.RecordCount(), ms.back());
    }
    std::printf("recorders %ld: listed %ld lost %ld (median of %d), search %ld ms, peak RSS %ld KiB\n",
                expect, Median(listed), Median(lost), rounds, Median(ms), PeakRssKib());
    return 0;
}
