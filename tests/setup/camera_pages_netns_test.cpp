// The camera page driven as a person would against skarvel-sim in the namespaces scripts/netns
// makes: a blank HTTP camera given a password, an HTTP camera's password entered wrong then
// right, a blank discovery-protocol camera given one over the account command, a camera the
// recorder reports with the admin account ticked at once, the live preview, and Next with the
// recorder's old camera left unticked (deleted) and one add refused (reported, the others
// added). The snapshot reader meets the simulator's faulty cameras. Each checks what the
// simulated devices ended up with.
#include "GuiTestSupport.h"

#include "core/net/HttpGet.h"
#include "core/setup/SnapshotReader.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/Preview.h"
#include "ui/pages/CameraPwd2Page.h"
#include "ui/pages/CameraPwdPage.h"
#include "ui/pages/CameraSearchDlg.h"
#include "ui/pages/PreviewPage.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {
using namespace std::chrono_literals;

nlohmann::json State() {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    return nlohmann::json::parse(in, nullptr, true, true);
}

nlohmann::json Camera(const std::string& id) {
    const nlohmann::json state = State();
    for (const auto& c : state["cameras"])
        if (c["id"] == id)
            return c;
    return {};
}

void Shot(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("SKARVEL_TEST_SHOTS"))
        w->window()->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                                 QLatin1String(name));
}

template <typename Done> bool WaitUntil(Done done, int ms = 20000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

int RowOf(CCamListCtrl* list, const QString& address) {
    for (int i = 0; i < list->RowCount(); ++i)
        if (list->RowAt(i).address == address)
            return i;
    return -1;
}

// Types into the pop-up's fields and presses Apply.
void Apply(CCameraPwdPage* popup, const QString& password) {
    popup->PasswordBox()->setText(password);
    if (auto* create = qobject_cast<CCameraPwd2Page*>(popup))
        create->ConfirmBox()->setText(password);
    QTest::mouseClick(popup->ApplyButton(), Qt::LeftButton);
}

class CameraPagesNetns : public ::testing::Test {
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

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(CameraPagesNetns, PasswordsPreviewAndNextReachTheDevices) {
    // The discovery-protocol camera is reached through the adapter that saw it: search first.
    ASSERT_EQ(host_->Search().StartSearch(), 1);
    ASSERT_TRUE(WaitUntil([&] { return host_->Search().State() == 2; }));
    CWizardData& data = host_->Data();
    data.nvrAddress = "10.77.0.40";
    data.nvrMac = "00:1B:FE:88:00:40";
    data.userName = "admin";
    data.adminPassword = "Secret12";
    PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 10);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 12; }));
    auto* page = qobject_cast<CCameraSearchDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    CCamListCtrl* list = page->List();
    ASSERT_TRUE(WaitUntil([&] { return list->RowCount() == 5 && !page->Scanning(); }));
    EXPECT_FALSE(page->Notice()->isVisible());
    Shot(page, "cameras-listed.png");

    const int old = RowOf(list, "10.77.0.45");
    const int blank = RowOf(list, "10.77.0.41");
    const int secured = RowOf(list, "10.77.0.42");
    const int udp = RowOf(list, "10.77.0.43");
    const int admin = RowOf(list, "10.77.0.44");
    ASSERT_EQ(old, 0); // the recorder's avdevid 0 is the first line
    ASSERT_TRUE(blank >= 0 && secured >= 0 && udp >= 0 && admin >= 0);
    // The recorder's own camera is shown ticked and marked as on it.
    EXPECT_TRUE(list->RowAt(old).checked);
    EXPECT_TRUE(list->RowAt(old).onRecorder);
    EXPECT_FALSE(list->RowAt(secured).onRecorder);
    // Reported with the admin account: the preview icon is there before any password step.
    EXPECT_TRUE(list->RowAt(admin).passwordKnown);
    EXPECT_FALSE(list->RowAt(secured).passwordKnown);

    // Blank HTTP camera: the create pop-up; the new password goes to the camera.
    bool created = false;
    WhenShown<CCameraPwd2Page>([&](CCameraPwd2Page* popup) {
        Shot(popup, "camera-create.png");
        Apply(popup, "newpass1");
        created = true;
    });
    list->ClickBox(blank);
    ASSERT_TRUE(WaitUntil([&] { return list->RowAt(blank).checked; }));
    EXPECT_TRUE(created);
    EXPECT_EQ(Camera("blank")["password"], "newpass1");

    // HTTP camera with a password: wrong, then right.
    QString wrongText;
    WhenShown<CCameraPwdPage>([&](CCameraPwdPage* popup) {
        Apply(popup, "nope");
        WaitUntil([&] { return !popup->ErrorText().isEmpty(); });
        wrongText = popup->ErrorText();
        Shot(popup, "camera-enter-wrong.png");
        Apply(popup, "porch22");
    });
    list->ClickBox(secured);
    ASSERT_TRUE(WaitUntil([&] { return list->RowAt(secured).checked; }));
    EXPECT_EQ(wrongText, QStringLiteral("Incorrect password. Please try again."));
    EXPECT_EQ(Camera("secured")["password"], "porch22");
    EXPECT_EQ(Camera("secured")["password_changes"], 0);

    // Blank discovery-protocol camera: the new password over the account command.
    WhenShown<CCameraPwd2Page>([&](CCameraPwd2Page* popup) { Apply(popup, "udp12345"); });
    list->ClickBox(udp);
    ASSERT_TRUE(WaitUntil([&] { return list->RowAt(udp).checked; }));
    EXPECT_EQ(Camera("udp")["password"], "udp12345");

    // Admin-reported camera: ticked at once, no pop-up.
    const size_t popupsBefore = PopupBroker::Requests().size();
    list->ClickBox(admin);
    ASSERT_TRUE(WaitUntil([&] { return list->RowAt(admin).checked; }));
    EXPECT_EQ(PopupBroker::Requests().size(), popupsBefore);
    EXPECT_EQ(list->CheckedCount(), 5);

    // Rescan keeps the ticks and the confirmed passwords (by MAC).
    QTest::mouseClick(page->RescanButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return page->Scanning(); }));
    ASSERT_TRUE(WaitUntil([&] { return list->RowCount() == 5 && !page->Scanning(); }));
    EXPECT_EQ(list->CheckedCount(), 5);
    EXPECT_TRUE(list->RowAt(old).checked);
    EXPECT_TRUE(list->RowAt(secured).checked);
    EXPECT_TRUE(list->RowAt(blank).passwordKnown);

    // The 1080p camera's preview: pictures arrive and change.
    int frames = 0;
    QImage first, later;
    WhenShown<CPreviewPage>([&](CPreviewPage* preview) {
        WaitUntil([&] { return preview->Preview()->Frames() >= 1; }, 10000);
        first = preview->Preview()->Image();
        WaitUntil([&] { return preview->Preview()->Frames() >= 3; }, 10000);
        later = preview->Preview()->Image();
        frames = preview->Preview()->Frames();
        Shot(preview, "camera-preview.png");
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    const int snapshotsBefore = Camera("secured")["snapshots"].get<int>();
    list->ClickPreview(secured);
    ASSERT_TRUE(WaitUntil([&] { return frames > 0; }));
    EXPECT_GE(frames, 3);
    ASSERT_FALSE(first.isNull());
    EXPECT_LE(first.width(), 320);
    EXPECT_NE(first, later);
    EXPECT_GE(Camera("secured")["snapshots"].get<int>() - snapshotsBefore, 3);

    // Next: the old camera, unticked, is removed after the question that names it; the refused
    // add is reported, the others are added.
    list->ClickBox(old);
    EXPECT_FALSE(list->RowAt(old).checked);
    PopupBroker::SetAnswer(POPUP_ERROR, {IDCANCEL, {}});
    PopupBroker::SetAnswer(POPUP_CAMERA_REMOVE, {IDOK, {}});
    PopupBroker::ClearRequests();
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !page->Busy() && !page->ChangeFailures().isEmpty(); },
                          60000));
    EXPECT_EQ(host_->ShownPageNumber(), 12); // the wizard does not go on claiming it
    EXPECT_EQ(page->ChangeFailures().trimmed(), QStringLiteral("KCM-2020 (10.77.0.44)"));
    ASSERT_FALSE(PopupBroker::Requests().empty());
    EXPECT_EQ(PopupBroker::Requests()[0].kind, POPUP_CAMERA_REMOVE);
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains("(10.77.0.45)"));
    EXPECT_EQ(host_->Cloud().access, "1");
    const nlohmann::json recorder = State()["recorders"][0];
    std::map<std::string, std::string> table;
    for (const auto& c : recorder["cameras"])
        table[c["hostname"].get<std::string>()] = c["password"].get<std::string>();
    EXPECT_EQ(table, (std::map<std::string, std::string>{
                         {"10.77.0.41", "newpass1"},
                         {"10.77.0.42", "porch22"},
                         {"10.77.0.43", "udp12345"},
                     }));

    // Going on without the refused camera: untick it and press Next again. Nothing that
    // succeeded is sent twice, and the wizard moves on.
    list->ClickBox(admin);
    EXPECT_FALSE(list->RowAt(admin).checked);
    PopupBroker::ClearRequests();
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() != 12; }, 60000));
    const nlohmann::json after = State();
    int adds = 0, deletes = 0;
    for (const auto& e : after["log"]) {
        const bool accepted = e["outcome"].get<std::string>().rfind("200", 0) == 0;
        adds += e["request"] == "addavdev" && accepted ? 1 : 0;
        deletes += e["request"] == "delavdev" && accepted ? 1 : 0;
    }
    EXPECT_EQ(adds, 3); // accepted ones only: refusals and 401 challenges do not count
    EXPECT_EQ(deletes, 1);
    for (const auto& r : PopupBroker::Requests())
        EXPECT_NE(r.kind, POPUP_CAMERA_REMOVE) << "the removal done already is not asked again";
    EXPECT_EQ(after["recorders"][0]["cameras"].size(), 3u);
}

// Run against tests/hostile/camera_here.json: the recorder lists a camera at 127.0.0.1:8888.
TEST_F(CameraPagesNetns, ACameraOnThisPcIsShownWithItsReasonAndNeverTicked) {
    CWizardData& data = host_->Data();
    data.nvrAddress = "10.77.0.10";
    data.nvrMac = "00:1B:FE:88:00:10";
    data.userName = "admin";
    data.adminPassword = "";
    PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 10);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 12; }));
    auto* page = qobject_cast<CCameraSearchDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    CCamListCtrl* list = page->List();
    ASSERT_TRUE(WaitUntil([&] { return list->RowCount() == 1 && !page->Scanning(); }));
    EXPECT_TRUE(list->RowAt(0).unusable.contains(QStringLiteral("loopback")))
        << list->RowAt(0).unusable.toStdString();
    EXPECT_TRUE(list->AccessibleRowName(0).contains(QStringLiteral("loopback")));
    EXPECT_FALSE(list->AccessibleRowEnabled(0));
    EXPECT_FALSE(list->RowAt(0).passwordKnown); // no preview: it would send the password too
    Shot(page, "camera-refused-address.png");
    list->ClickBox(0);
    QTest::qWait(300);
    EXPECT_FALSE(list->RowAt(0).checked);
    for (const PopupBroker::Request& r : PopupBroker::Requests())
        EXPECT_NE(r.kind, POPUP_CAMERA_PWD); // no password is even asked for
}

// The snapshot reader against cameras that send thumbnails, no end marker, half a picture, too
// much, or stall: a whole picture or nothing, and never a hang.
TEST(SnapshotNetns, FaultyCamerasGiveWholePicturesOrNone) {
    ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
    const struct {
        const char* address;
        bool picture;
    } cases[] = {
        {"10.77.0.51", true},  // thumbnail first: the whole body, not the thumbnail
        {"10.77.0.52", true},  // no end marker: the body as sent
        {"10.77.0.54", false}, // truncated
        {"10.77.0.55", false}, // above the bound
    };
    for (const auto& c : cases) {
        HttpGet http;
        ASSERT_TRUE(http.Connect(c.address, "admin", "pw", 3000, 0, 80));
        auto picture = ReadSnapshot(http, {});
        EXPECT_EQ(picture.has_value(), c.picture) << c.address;
        if (picture) {
            EXPECT_EQ(static_cast<unsigned char>((*picture)[0]), 0xFF) << c.address;
            EXPECT_GT(picture->size(), 1000u) << c.address;
            // The main picture decodes; a cut at the thumbnail's marker would not show it.
            const QImage image = CPreview::Decode(*picture, QSize(320, 170));
            if (std::string(c.address) == "10.77.0.51") {
                EXPECT_GE(image.width(), 300) << c.address;
            }
        }
    }
    // A stalled camera: the stop ends the read at once.
    HttpGet http;
    ASSERT_TRUE(http.Connect("10.77.0.53", "admin", "pw", 3000, 0, 80));
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadSnapshot(http, stop.get_token()));
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
}
} // namespace
