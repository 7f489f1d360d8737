// What Next on the camera page plans from the recorder's list and the ticks: cameras the recorder
// holds are kept unless unticked, removals aim at the slot the camera sits in, new cameras never
// land in a slot a held camera may occupy; and what a run did is noted for the next visit and the
// summary.
#include "core/setup/CameraPagePlan.h"
#include "core/wizard/WizardData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
CameraRecord Cam(const std::string& address, const std::string& mac, bool held, bool ticked) {
    CameraRecord c;
    c.address = address;
    c.mac = mac;
    c.model = "M" + address.substr(address.size() - 1);
    c.addedFlag = held ? "1" : "0";
    c.selected = ticked ? 1 : 0;
    return c;
}

struct Expected {
    std::vector<int> removals, removalSlots, adds;
};

void Check(const char* name, const std::vector<CameraRecord>& cams,
           const std::map<std::string, int>& known, const Expected& want) {
    SCOPED_TRACE(name);
    const CameraPagePlan plan = PlanCameraPage(cams, known);
    EXPECT_EQ(plan.removals, want.removals);
    EXPECT_EQ(plan.adds, want.adds);
    std::vector<int> slots;
    for (const CameraChange& c : plan.changes)
        if (c.kind == CameraChange::Delete)
            slots.push_back(c.Target());
    EXPECT_EQ(slots, want.removalSlots);
    ASSERT_EQ(plan.addSlots.size(), want.adds.size());
    // No add may write over a slot a camera the recorder holds may be in.
    for (int slot : plan.addSlots) {
        for (const auto& [key, held] : known)
            EXPECT_NE(slot, held);
        for (int removed : want.removalSlots)
            EXPECT_NE(slot, removed);
    }
}

TEST(CameraPagePlan, HeldCamerasAreKeptRemovedOnlyWhenUntickedAndNeverOverwritten) {
    // The recorder holds a (listed first) and c; b is new.
    const auto a = Cam("10.0.0.1", "AA", true, true), b = Cam("10.0.0.2", "BB", false, true),
               c = Cam("10.0.0.3", "CC", true, true);
    auto aOff = a, cOff = c, bOff = b;
    aOff.selected = cOff.selected = bOff.selected = 0;
    // Nothing changed by the person: nothing is sent, above all no add of a held camera.
    Check("all kept", {a, bOff, c}, {}, {{}, {}, {}});
    Check("one new", {a, b, c}, {}, {{}, {}, {1}});
    // The held ones sit in list order from slot 0 up: c is in slot 1.
    Check("second held unticked", {a, b, cOff}, {}, {{2}, {1}, {1}});
    // A camera this wizard put in slot 14 is removed there, and the guess for a skips over it.
    Check("known slot", {aOff, bOff, cOff}, {{"cc", 14}}, {{0, 2}, {0, 14}, {}});
    Check("known slot occupies 0", {aOff, b, c}, {{"cc", 0}}, {{0}, {1}, {1}});
}

TEST(CameraPagePlan, NamesForTheQuestion) {
    const std::vector<CameraRecord> cams = {Cam("10.0.0.1", "a", true, false),
                                            Cam("10.0.0.2", "b", true, false)};
    EXPECT_EQ(CameraNames(cams, {0, 1}), "M1 (10.0.0.1)\nM2 (10.0.0.2)");
    EXPECT_EQ(CameraNames(cams, {5}), "");
}

TEST(CameraPagePlan, ARunIsNotedForTheNextVisitAndTheSummary) {
    CWizardData data;
    // First visit: b added into slot 15.
    std::vector<CameraRecord> cams = {Cam("10.0.0.1", "AA", true, false),
                                      Cam("10.0.0.2", "BB", false, true)};
    CameraPagePlan plan = PlanCameraPage(cams, data.cameraSlots);
    std::vector<CameraChange> changes = plan.changes;
    for (CameraChange& c : changes)
        c.done = true;
    changes[1].slot = plan.addSlots[0];
    CameraChangeRun first(cams, changes, plan.addSlots);
    NoteCameraRun(first, data);
    NoteCameraRun(first, data); // noted after every try of the same run: nothing twice
    EXPECT_EQ(data.cameraSlots, (std::map<std::string, int>{{"bb", plan.addSlots[0]}}));
    EXPECT_EQ(data.camerasAdded, std::vector<std::string>{"M2 (10.0.0.2)"});
    EXPECT_EQ(data.camerasRemoved, std::vector<std::string>{"M1 (10.0.0.1)"});

    // Second visit: b is held now and unticked; its removal aims at the slot noted above, and
    // the summary no longer counts it as added (nor as removed: it was never there before).
    cams = {Cam("10.0.0.2", "BB", true, false)};
    plan = PlanCameraPage(cams, data.cameraSlots);
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].Target(), data.cameraSlots.at("bb"));
    plan.changes[0].done = true;
    CameraChangeRun second(cams, plan.changes, plan.addSlots);
    NoteCameraRun(second, data);
    NoteCameraRun(second, data);
    EXPECT_TRUE(data.cameraSlots.empty());
    EXPECT_TRUE(data.camerasAdded.empty());
    EXPECT_EQ(data.camerasRemoved, std::vector<std::string>{"M1 (10.0.0.1)"});

    // A removal the recorder answered but the list read back still shows ("not found" in a
    // guessed slot): nothing is noted as removed.
    cams = {Cam("10.0.0.3", "CC", true, false)};
    plan = PlanCameraPage(cams, data.cameraSlots);
    plan.changes[0].done = true;
    CameraChangeRun third(cams, plan.changes, plan.addSlots);
    NoteCameraRun(third, data, {0});
    EXPECT_EQ(data.camerasRemoved, std::vector<std::string>{"M1 (10.0.0.1)"});
}
} // namespace
