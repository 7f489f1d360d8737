// What the demo prints between two simulator states: changed facts with old and new value, a
// camera or account that came or went told once, secrets never shown, counters left out.
#include "tests/e2e/DeviceChanges.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;

const json kBefore = json::parse(R"({
  "scenario": "demo", "elapsed_ms": 10,
  "recorders": [ { "id": "nvr1", "password": "", "timezone": 21,
                   "cameras": [ { "avdevid": 0, "hostname": "10.0.0.5", "password": "old5pass" } ] } ],
  "cameras": [ { "id": "cam1", "password": "", "snapshots": 0 } ],
  "requests": { "nvr1": { "probe": 1 } }
})");

const json kAfter = json::parse(R"({
  "scenario": "demo", "elapsed_ms": 90,
  "recorders": [ { "id": "nvr1", "password": "Secret77", "timezone": 24,
                   "cameras": [ { "avdevid": 0, "hostname": "10.0.0.1", "password": "Cam1pass" } ] } ],
  "cameras": [ { "id": "cam1", "password": "Cam1pass", "snapshots": 3 } ],
  "requests": { "nvr1": { "probe": 2, "datetime": 4 } }
})");

TEST(DeviceChanges, TellsEachChangeOnceWithoutSecrets) {
    const std::vector<std::string> lines = DescribeChanges(kBefore, kAfter);
    const std::vector<std::string> expected = {
        "cam1 password (blank) -> ******** (8)",
        "cam1 snapshots 0 -> 3",
        "nvr1 password (blank) -> ******** (8)",
        "nvr1 timezone 21 -> 24",
        "nvr1 cameras[hostname 10.0.0.1] added (avdevid 0, password ******** (8))",
        "nvr1 cameras[hostname 10.0.0.5] removed",
    };
    EXPECT_EQ(lines, expected);
    for (const std::string& line : lines)
        for (const char* secret : {"Secret77", "Cam1pass", "old5pass"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST(DeviceChanges, SameStateOrUnreadableStateTellsNothing) {
    EXPECT_TRUE(DescribeChanges(kAfter, kAfter).empty());
    EXPECT_TRUE(DescribeChanges(json(), json()).empty());
    // A state that could not be read counts as no facts: everything is new, nothing crashes.
    EXPECT_FALSE(DescribeChanges(json(), kAfter).empty());
}
} // namespace
