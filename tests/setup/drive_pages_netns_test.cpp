// The time-zone, disk and RAID pages driven as a person would, against skarvel-sim in the
// namespaces scripts/netns makes: a zone chosen and written, one drive formatted bay by bay, two
// as RAID 1 with the percentage rising, a stalled format told as a failure, and the notice when
// no drive is there. Each checks what the simulated recorder ended up with.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/pages/HddFormatDlg.h"
#include "ui/pages/HddFormatRaidDlg.h"
#include "ui/pages/NvrTimeZoneDlg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {
nlohmann::json Recorder(const std::string& id) {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, true, true);
    for (const auto& r : state["recorders"])
        if (r["id"] == id)
            return r;
    return {};
}

// How many requests to a recorder's target contained `part`, from the simulator's log.
int Logged(const std::string& id, const std::string& part) {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, true, true);
    int n = 0;
    for (const auto& e : state["log"])
        if (e["device"] == id && e["target"].get<std::string>().find(part) != std::string::npos)
            ++n;
    return n;
}

void Shot(QWidget* page, const char* name) {
    if (const char* dir = std::getenv("SKARVEL_TEST_SHOTS"))
        page->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

template <typename Done> bool WaitUntil(Done done, int ms = 15000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

class DrivePagesNetns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
        window_ = std::make_unique<CSkarvelDlg>(/*writeIcon=*/false);
        window_->show();
        window_->StartHostNow();
        host_ = window_->Host();
    }
    void TearDown() override {
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
    }

    // What the selection and password pages would have left for `address`, then straight to
    // page `n` from the home page.
    void GoTo(int n, const std::string& address, bool watch) {
        CWizardData& data = host_->Data();
        data.nvrAddress = address;
        data.userName = "admin";
        data.adminPassword = "Secret12";
        if (watch)
            PostWizMessage(host_, WM_WIZ_STORAGE_WATCH, 0);
        PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, n - 2);
        ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == n; }));
    }
    template <typename T> T* Shown() { return qobject_cast<T*>(host_->ShownPage()); }

    std::vector<PopupBroker::Request> Requests(int kind) const {
        std::vector<PopupBroker::Request> out;
        for (const auto& r : PopupBroker::Requests())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(DrivePagesNetns, TimeZoneIsShownChosenAndWritten) {
    GoTo(9, "10.77.0.30", false);
    auto* page = Shown<CNvrTimeZoneDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Loaded(); }));
    EXPECT_GT(page->ZoneBox()->Count(), 30);
    EXPECT_EQ(page->ZoneBox()->CurSel(), 20); // the recorder's zone 21
    EXPECT_EQ(page->ZoneNumber(), 21);
    Shot(page, "timezone.png");

    // The drop-down reports a choice as it does for a click on an item.
    PostWizMessage(page->ZoneBox(), WM_COMBO_SELECTED, 4);
    ASSERT_TRUE(WaitUntil([&] { return page->ZoneNumber() == 5; }));
    EXPECT_EQ(page->ZoneBox()->CurSel(), 4);
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 10; }));
    const nlohmann::json r = Recorder("two");
    EXPECT_EQ(r["timezone"], 5);
    EXPECT_EQ(r["manual_record"], 1);
    EXPECT_TRUE(host_->StorageThreadRunning());

    // Next started the storage watcher: the disk page learns both drives.
    auto* disks = Shown<CHddFormatDlg>();
    ASSERT_NE(disks, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return disks->Bays()->ImageId() == IDB_BAYS_BOTH; }));
    EXPECT_EQ(disks->Mounted(), (std::array<bool, 2>{true, true}));
}

TEST_F(DrivePagesNetns, ZoneZeroIsNoChoiceAndNothingIsSent) {
    GoTo(9, "10.77.0.31", false);
    auto* page = Shown<CNvrTimeZoneDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Loaded(); }));
    EXPECT_EQ(page->ZoneBox()->CurSel(), -1);
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    EXPECT_EQ(page->ErrorText(), QStringLiteral("Please choose a time zone for your NVR."));
    QTest::qWait(200);
    EXPECT_EQ(host_->ShownPageNumber(), 9);
    EXPECT_EQ(Logged("one", "timezone="), 0);
    EXPECT_EQ(Recorder("one")["timezone"], 0);
}

TEST_F(DrivePagesNetns, OneDriveIsFormattedAloneAndTheRaidPageSkipped) {
    GoTo(10, "10.77.0.31", true);
    auto* page = Shown<CHddFormatDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Bays()->ImageId() == IDB_BAYS_HD2; }));
    EXPECT_TRUE(page->NextLine().contains(QStringLiteral("to format all"))) << page->NextLine().toStdString();
    Shot(page, "disks-hd2.png");
    PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}});
    QTest::mouseClick(page->NextButton(), Qt::LeftButton); // returns once the format is over
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 12; }));
    EXPECT_FALSE(host_->StorageThreadRunning());

    const auto confirms = Requests(POPUP_ALARM);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].params.number1, 1); // the confirming form
    EXPECT_TRUE(Requests(POPUP_ERROR).empty());
    const nlohmann::json r = Recorder("one");
    EXPECT_EQ(r["format"]["kind"], "bay");
    EXPECT_EQ(r["format"]["bay"], 1);
    EXPECT_EQ(r["format"]["progress"], 100);
    EXPECT_EQ(r["disks"][1]["format_count"], 1);
    EXPECT_EQ(r["disks"][1]["fs"], 3);
    EXPECT_EQ(r["disks"][0]["format_count"], 0);
}

TEST_F(DrivePagesNetns, TwoDrivesBecomeRaid1WithTheProgressRising) {
    GoTo(10, "10.77.0.30", true);
    auto* disks = Shown<CHddFormatDlg>();
    ASSERT_NE(disks, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return disks->Bays()->ImageId() == IDB_BAYS_BOTH; }));
    // Next leads to the RAID page here, not to a format: the line must not promise one.
    EXPECT_TRUE(disks->NextLine().contains(QStringLiteral("to choose how the two hard drives")))
        << disks->NextLine().toStdString();
    QTest::mouseClick(disks->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 11; }));
    EXPECT_TRUE(Requests(POPUP_ALARM).empty()); // the RAID page asks

    auto* page = Shown<CHddFormatRaidDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Choice() == RaidChoice::Jbod; }));
    EXPECT_FALSE(page->Radio(RaidChoice::Standard)->isEnabled());
    EXPECT_TRUE(page->Radio(RaidChoice::Mirror)->isEnabled());
    // The option not on offer says why, on hovering and when clicked, and stays unchosen.
    const QString why = QStringLiteral("Standard is offered only when one hard drive is mounted.");
    EXPECT_EQ(page->DisabledReason(RaidChoice::Standard), why);
    EXPECT_EQ(page->Radio(RaidChoice::Standard)->toolTip(), why);
    EXPECT_TRUE(page->DisabledReason(RaidChoice::Mirror).isEmpty());
    QTest::mouseClick(page->Radio(RaidChoice::Standard), Qt::LeftButton);
    EXPECT_EQ(page->Choice(), RaidChoice::Jbod);
    EXPECT_EQ(page->Explanation(), why);
    QTest::mouseClick(page->Radio(RaidChoice::Mirror), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return page->Choice() == RaidChoice::Mirror; }));
    EXPECT_TRUE(page->Explanation().startsWith(QStringLiteral("RAID 1:")));
    Shot(page, "raid.png");

    // What the waiting panel shows, sampled while the format runs behind it.
    std::vector<int> seen;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (page->Formatting())
            seen.push_back(page->Progress().percent.load());
    });
    sampler.start(100);
    PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}});
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    sampler.stop();
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 12; }));
    EXPECT_TRUE(Requests(POPUP_ERROR).empty());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int p) { return p > 0 && p < 100; }));

    const nlohmann::json r = Recorder("two");
    EXPECT_EQ(r["format"]["kind"], "raid");
    EXPECT_EQ(r["raid"], 1);
    EXPECT_EQ(r["format"]["progress"], 100);
    // One format of the set (the Digest recorder refuses the controller's first Basic try).
    EXPECT_EQ(r["disks"][0]["format_count"], 1);
    EXPECT_EQ(r["disks"][1]["format_count"], 1);
    EXPECT_EQ(Logged("two", "storageformat?storageid"), 0);
}

TEST_F(DrivePagesNetns, AStalledFormatEndsInTheFailureNotice) {
    GoTo(10, "10.77.0.33", true);
    auto* page = Shown<CHddFormatDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Bays()->ImageId() == IDB_BAYS_HD1; }));
    PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}});
    PopupBroker::SetAnswer(POPUP_ERROR, {IDOK, {}});
    const auto started = std::chrono::steady_clock::now();
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    // A stalled poll is given up after the 6 s receive time-out and asked again; after three
    // in a row the drive is read: still busy, so the page says the recorder goes on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    const auto errors = Requests(POPUP_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].params.text1.startsWith(
        QStringLiteral("The recorder goes on formatting (HD1 on its own).")))
        << errors[0].params.text1.toStdString();
    QTest::qWait(100);
    EXPECT_EQ(host_->ShownPageNumber(), 10);
    const nlohmann::json r = Recorder("stall");
    EXPECT_LT(r["format"]["progress"].get<int>(), 100);
    EXPECT_EQ(r["disks"][0]["format_count"], 0);
}

TEST_F(DrivePagesNetns, NoDriveNoticeLeadsBackToTheCablingPages) {
    GoTo(10, "10.77.0.32", true);
    auto* page = Shown<CHddFormatDlg>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Logged("none", "datamatch") > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(page->Bays()->ImageId(), IDB_BAYS_NONE);
    Shot(page, "disks-none.png");
    PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}});
    page->CheckForDrive(); // what the page's 15 s timer does
    const auto notices = Requests(POPUP_ALARM);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].params.number1, 0); // the plain notice, not the confirmation
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 3; }));
    EXPECT_FALSE(host_->StorageThreadRunning());
    EXPECT_EQ(Recorder("none")["format"].value("progress", 0), 0);
}
} // namespace
