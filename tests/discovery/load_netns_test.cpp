// The search under load against skarvel-sim in a namespace: a burst of a thousand answers
// (burst.json) and a host that floods the search port (flood.json). Each case runs with its
// own scenario, chosen by --gtest_filter.
#include "core/discovery/DeviceSearch.h"
#include "core/setup/RecorderListing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Peak resident memory of this process, in KiB.
long PeakRssKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    long kib = 0;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    if (f)
        std::fclose(f);
    return kib;
}

TEST(Burst, AThousandAnswersToOneProbeAreAllListed) {
    ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
    CDeviceSearch search;
    const std::stop_token run; // never stopped
    ASSERT_EQ(RunRecorderSearch(search, run), SearchOutcome::Done);
    EXPECT_EQ(ListRecorders(search).size(), 1000u);
    EXPECT_EQ(search.LastCounts().received, 1000u);
}

TEST(Flood, TheSearchEndsOnTimeWithBoundedMemoryAndStillListsTheRecorder) {
    ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
    const long rssBefore = PeakRssKib();
    auto search = std::make_unique<CDeviceSearch>();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(search->StartSearch(), SEARCH_RUNNING);
    while (search->State() == SEARCH_RUNNING && std::chrono::steady_clock::now() - start < 30s)
        std::this_thread::sleep_for(1ms);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(search->State(), SEARCH_DONE);
    const SearchCounts counts = search->LastCounts();
    const long rssGrowth = PeakRssKib() - rssBefore;
    std::printf("flood: search %lld ms, %zu datagrams received, %zu dropped, %d records, peak RSS "
                "+%ld KiB\n",
                static_cast<long long>(took.count()), counts.received, counts.dropped,
                search->RecordCount(), rssGrowth);

    EXPECT_LT(took, 6000ms + 300ms);
    EXPECT_GT(counts.dropped, 0u);
    EXPECT_EQ(search->RecordCount(), static_cast<int>(CReplyCollector::kMaxRecords));
    EXPECT_GE(search->FindByMac("00:1b:fe:88:00:10"), 0); // answered before the flood began
    EXPECT_LT(rssGrowth, 32 * 1024);

    // Rescan and closing while the flood goes on wait for nothing.
    auto step = std::chrono::steady_clock::now();
    EXPECT_EQ(search->StartSearch(), SEARCH_RUNNING);
    std::this_thread::sleep_for(500ms);
    search.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - step, 500ms + 300ms);
}
} // namespace
