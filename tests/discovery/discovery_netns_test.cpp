// The search and the account commands with the real broadcast, port 62976 and the machine's
// adapter list, against skarvel-sim in the namespaces scripts/netns makes (two PC adapters).
#include "core/setup/RecorderListing.h"
#include "core/setup/RecorderPasswordJob.h"
#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/setup/LoginProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The file named by SKARVEL_SIM_STATE is read again on each call, so it shows the simulator's
// state after earlier commands. Comments in it are ignored, and parse errors throw.
nlohmann::json SimState() {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    return nlohmann::json::parse(in, nullptr, true, true);
}

// An unknown id gives "<missing>", which makes comparisons fail with a readable value.
std::string RecorderPassword(const std::string& id) {
    const nlohmann::json state = SimState();
    for (const auto& r : state["recorders"])
        if (r["id"] == id)
            return r["password"];
    return "<missing>";
}

class DiscoveryNetns : public ::testing::Test {
protected:
    // One search runs for the whole suite, and every test reads the same result.
    static void SetUpTestSuite() {
        ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
        search_ = new CDeviceSearch();
        const std::stop_token run; // never stopped
        ASSERT_EQ(RunRecorderSearch(*search_, run), SearchOutcome::Done);
    }
    static void TearDownTestSuite() {
        delete search_;
        search_ = nullptr;
    }
    static CDeviceSearch* search_;
};
CDeviceSearch* DiscoveryNetns::search_ = nullptr;

TEST_F(DiscoveryNetns, BothAdaptersSeeEveryRecorderAndOnlyTheRightModelIsListed) {
    ASSERT_EQ(search_->AdapterCount(), 2);
    EXPECT_EQ(search_->RecordCount(), 10); // five recorders, each through two adapters

    const auto rows = ListRecorders(*search_);
    // Of the 10 records, only 4 rows remain: two recorders, each listed once through each of the
    // two adapters.
    ASSERT_EQ(rows.size(), 4u);
    int blank = 0, secured = 0;
    for (const auto& row : rows) {
        blank += row.address == "10.77.0.10";
        secured += row.address == "10.77.0.11";
    }
    EXPECT_EQ(blank, 2);   // listed once per adapter, as the wizard always has
    EXPECT_EQ(secured, 2);
    // Rows are numbered from 1, so the fourth row has number 4.
    EXPECT_EQ(rows[3].number, 4);

    // MAC lookup is case-sensitive: the upper-case form of the same MAC finds nothing.
    const int index = search_->FindByMac("00:1b:fe:88:00:11");
    ASSERT_GE(index, 0);
    EXPECT_EQ(search_->GetHttpPort(index), 8080);
    EXPECT_EQ(search_->FindByMac("00:1B:FE:88:00:11"), -1);
    const auto records = search_->Records();
    int duplicates = 0;
    for (const auto& r : records)
        duplicates += r.unique ? 0 : 1;
    // Five of the ten records are marked as not unique, one per recorder.
    EXPECT_EQ(duplicates, 5);
}

TEST_F(DiscoveryNetns, LoginProbeTellsBlankFromSecured) {
    CommandChannel channel;
    const std::stop_token run; // never stopped
    // Each probe reports through counters: blankAccepted for the blank recorder, blankRejected for
    // the secured one.
    auto out = RunLoginProbe("10.77.0.10", "00:1b:fe:88:00:10", *search_, channel, run);
    EXPECT_EQ(out.blankAccepted, 1);
    EXPECT_FALSE(out.reportError);
    out = RunLoginProbe("10.77.0.11", "00:1b:fe:88:00:11", *search_, channel, run);
    EXPECT_EQ(out.blankRejected, 1);
    EXPECT_FALSE(out.reportError);
    out = RunLoginProbe("10.77.0.99", "00:1b:fe:88:00:99", *search_, channel, run);
    EXPECT_TRUE(out.reportError); // never seen by the search: nothing can be sent
}

TEST_F(DiscoveryNetns, PasswordIsSetOnTheBlankRecorderAndCheckedOnTheSecuredOne) {
    CommandChannel channel;
    const std::stop_token run; // never stopped
    // The job's effect is checked in the simulator's state file, not only by its outcome.
    auto r = RunPasswordJob(PasswordMode::Create, "10.77.0.10", "00:1b:fe:88:00:10", "admin",
                            "Garden42", *search_, channel, run);
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(RecorderPassword("blank"), "Garden42");

    // A wrong password is reported as IncorrectPassword, and the right one then gives outcome 0.
    r = RunPasswordJob(PasswordMode::Enter, "10.77.0.11", "00:1b:fe:88:00:11", "admin", "wrong12",
                       *search_, channel, run);
    EXPECT_EQ(r.error, PasswordJobError::IncorrectPassword);
    r = RunPasswordJob(PasswordMode::Enter, "10.77.0.11", "00:1b:fe:88:00:11", "admin",
                       "Secret12", *search_, channel, run);
    EXPECT_EQ(r.outcome, 0);
}
} // namespace
