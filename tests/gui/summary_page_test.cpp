// The summary page offscreen: its table for a run with and without a cloud account, "GO TO NVR"
// handing the recorder's address to the URL opener (and to xdg-open, whose failure leaves the
// address to copy), "FINISH" leaving an entry that opens the link on a test desktop and ending
// the wizard, and a desktop that cannot be written told to the user.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "tests/gui/NoNetwork.h"
#include "tests/gui/WizardWindow.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/pages/SummaryDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

namespace {
namespace fs = std::filesystem;

class SummaryPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skarvel-summary-XXXXXX";
        home_ = mkdtemp(pattern);
        setenv("XDG_DESKTOP_DIR", (home_ + "/Desktop").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        // No installed icon theme decides the shortcut's icon here.
        savedDataDirs_ = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
        setenv("XDG_DATA_DIRS", (home_ + "/system").c_str(), 1);
        CSummaryDlg::SetUrlOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return opens_;
        });
        window_ = StartWizard(NoNetwork());
        host_ = window_->Host();
        auto& data = host_->Data();
        data.nvrAddress = "10.77.0.10";
        data.nvrMac = "00:1b:fe:88:00:10";
        data.adminPassword = "Secret&12";
        // One camera ticked (and so added) when Next was pressed, one seen but left alone.
        for (const auto& [model, address, selected] :
             {std::tuple("KCM-5600X", "10.77.0.21", 1), std::tuple("KCM-3310X", "10.77.0.24", 0)}) {
            auto cam = std::make_unique<CameraRecord>();
            cam->model = model;
            cam->address = address;
            cam->selected = selected;
            data.cameras.push_back(std::move(cam));
        }
    }
    void TearDown() override {
        window_.reset();
        CSummaryDlg::SetUrlOpener({});
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
        unsetenv("XDG_DESKTOP_DIR");
        unsetenv("XDG_DATA_HOME");
        savedDataDirs_.empty() ? unsetenv("XDG_DATA_DIRS")
                               : setenv("XDG_DATA_DIRS", savedDataDirs_.c_str(), 1);
        if (!savedPath_.empty())
            setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(home_);
    }
    CSummaryDlg* Show() {
        host_->ShowPage(14);
        QApplication::processEvents();
        return qobject_cast<CSummaryDlg*>(host_->ShownPage());
    }
    std::string home_, savedPath_, savedDataDirs_;
    std::vector<QUrl> opened_;
    bool opens_ = true;
    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(SummaryPageTest, TableTellsEveryStepWithPasswordsMaskedUntilShown) {
    host_->Data().camerasAdded = {"KCM-5600X (10.77.0.21)"};
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    QStringList texts = page->TableTexts();
    EXPECT_TRUE(texts.contains("10.77.0.10"));
    EXPECT_FALSE(texts.join('|').contains("Secret&12")) << "masked until asked";
    EXPECT_TRUE(texts.contains("KCM-5600X (10.77.0.21)"));
    EXPECT_FALSE(texts.join('|').contains("KCM-3310X")); // seen, never added
    // Nothing else was done, and the summary says so instead of leaving boxes empty.
    EXPECT_TRUE(texts.contains("Not changed")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Kept as they were (not formatted)"));
    EXPECT_TRUE(texts.contains("None")); // no camera removed
    EXPECT_TRUE(texts.contains("Skipped: the NVR does not offer it"));
    QTest::mouseClick(page->ShowButton(), Qt::LeftButton);
    EXPECT_TRUE(page->TableTexts().contains("Secret&12"));
    QTest::mouseClick(page->ShowButton(), Qt::LeftButton);
    EXPECT_FALSE(page->TableTexts().join('|').contains("Secret&12"));

    host_->Data().cloudEmail = "me+cam@example.com";
    host_->Data().cloudPassword = "Cloud&Pass1";
    host_->Data().cloudChoice = 1;
    host_->ShowPage(14);
    QApplication::processEvents();
    page = qobject_cast<CSummaryDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    texts = page->TableTexts();
    EXPECT_TRUE(texts.contains("myquenor"));
    EXPECT_TRUE(texts.contains("me+cam@example.com"));
    EXPECT_FALSE(texts.join('|').contains("Cloud&Pass1"));
    page->ShowPasswords(true);
    EXPECT_TRUE(page->TableTexts().contains("Cloud&Pass1"));
}

TEST_F(SummaryPageTest, SaveWritesAPrivateFileWithWhatWasDone) {
    host_->Data().camerasAdded = {"KCM-5600X (10.77.0.21)"};
    const std::string path = home_ + "/summary.txt";
    CSummaryDlg::SetPathChooser([&](QWidget*) { return QString::fromStdString(path); });
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    CSummaryDlg::SetPathChooser({});
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Secret&12"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("KCM-5600X (10.77.0.21)"), std::string::npos);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(PopupBroker::Requests().empty());
}

TEST_F(SummaryPageTest, GoToNvrOpensTheRecorderAndTellsWhenItCannot) {
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    page->GoButton()->click();
    QTRY_VERIFY(!page->Opening());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toString(), "http://10.77.0.10/");
    EXPECT_EQ(host_->ShownPage(), page); // the wizard stays

    PopupBroker::SetAnswer(POPUP_ERROR, {});
    opens_ = false;
    page->GoButton()->click();
    QTRY_COMPARE(PopupBroker::Requests().size(), size_t(1));
    EXPECT_EQ(PopupBroker::Requests()[0].kind, POPUP_ERROR);
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains("http://10.77.0.10/"));
}

// The opener takes its time (xdg-open's watch): the page waits for it off the UI thread, and a
// second press meanwhile opens nothing more.
TEST_F(SummaryPageTest, GoToNvrWaitsForTheBrowserWithoutHoldingTheWindow) {
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    struct Release { // a failed check must not leave the page's worker waiting forever
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } releaseOnExit{release};
    CSummaryDlg::SetUrlOpener([&](const QUrl&) {
        ++calls;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    });
    PopupBroker::SetAnswer(POPUP_ERROR, {});
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    page->GoButton()->click(); // returns although the opener has not answered
    QTRY_COMPARE(calls.load(), 1);
    EXPECT_TRUE(page->Opening());
    page->GoButton()->click();
    QTest::qWait(50);
    EXPECT_TRUE(PopupBroker::Requests().empty());
    release = true;
    QTRY_COMPARE(PopupBroker::Requests().size(), size_t(1));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains("http://10.77.0.10/"));
}

// The real opener: a stand-in xdg-open first in PATH records its argument and ends as told.
TEST_F(SummaryPageTest, GoToNvrWithoutABrowserLeavesTheAddressToCopy) {
    CSummaryDlg::SetUrlOpener({});
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    fs::create_directories(home_ + "/bin");
    setenv("PATH", (home_ + "/bin:" + savedPath_).c_str(), 1);
    PopupBroker::SetAnswer(POPUP_ERROR, {});
    struct Case {
        const char* opener; // the stand-in's body after recording its argument
        bool told;
    } cases[] = {
        {"exit 0", false},  // handed on to the browser
        {"exit 3", true},   // no browser registered
        {"exit 4", true},   // the browser failed
        {"sleep 3", false}, // runs the browser itself and stays
    };
    for (const auto& c : cases) {
        const std::string opener = home_ + "/bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" >'" << home_ << "/asked'\n"
                              << c.opener << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        fs::remove(home_ + "/asked");
        QGuiApplication::clipboard()->clear();
        PopupBroker::ClearRequests();
        CSummaryDlg* page = Show();
        ASSERT_NE(page, nullptr);
        page->GoButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->Opening(), 5000);
        QCoreApplication::processEvents(); // the opener's verdict, posted to the page
        std::stringstream asked;
        asked << std::ifstream(home_ + "/asked").rdbuf();
        EXPECT_EQ(asked.str(), "http://10.77.0.10/") << c.opener;
        ASSERT_EQ(PopupBroker::Requests().size(), c.told ? 1u : 0u) << c.opener;
        if (c.told) {
            EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains("http://10.77.0.10/"));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://10.77.0.10/") << c.opener;
        }
    }
}

TEST_F(SummaryPageTest, FinishLeavesALinkEntryAndEndsTheWizard) {
    auto& cloud = host_->Cloud();
    cloud.access = "1";
    cloud.portalHost = "cloud.myquenor.test";
    cloud.deviceNumber = "12345";
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    QSignalSpy done(host_, &CInterDialog::finished);
    page->FinishButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    std::stringstream entry;
    entry << std::ifstream(home_ + "/Desktop/KVR-880X(12345).desktop").rdbuf();
    EXPECT_EQ(entry.str(), "[Desktop Entry]\nType=Application\nName=KVR-880X(12345)\n"
                           "Exec=xdg-open \"https://cloud.myquenor.test/device#12345?lang=en\"\n"
                           "Icon=" + home_ + "/data/skarvel/KVR-880X.png\nTerminal=false\n");
    EXPECT_TRUE(fs::is_regular_file(home_ + "/data/skarvel/KVR-880X.png"));
    EXPECT_TRUE(PopupBroker::Requests().empty());
}

TEST_F(SummaryPageTest, AnUnwritableDesktopIsToldAndFinishStillEnds) {
    std::ofstream(home_ + "/Desktop") << "a file where the folder should be";
    CSummaryDlg* page = Show();
    ASSERT_NE(page, nullptr);
    PopupBroker::SetAnswer(POPUP_ERROR, {});
    QSignalSpy done(host_, &CInterDialog::finished);
    page->FinishButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(PopupBroker::Requests().size(), 1u);
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains(
        QString::fromStdString(home_ + "/Desktop")));
    EXPECT_EQ(done.count(), 1);
}
} // namespace
