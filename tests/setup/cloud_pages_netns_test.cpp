// The cloud page and the summary driven as a person would, against skarvel-sim in the namespaces
// scripts/netns makes (cloud.json): a new account signed up and the recorder registered, then the
// summary's browser hand-off and desktop entry; the cloud's refusals shown with their marks; a
// recorder step failing told as a network failure. The host's cloud values are set as the camera
// page would leave them.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/pages/MyquenorServiceDlg.h"
#include "ui/pages/SummaryDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// Parses the simulator's state file afresh on each call, allowing comments in it.
nlohmann::json State() {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Gives a null JSON value when no recorder carries the id.
nlohmann::json Recorder(const std::string& id) {
    const nlohmann::json state = State();
    for (const auto& r : state["recorders"])
        if (r["id"] == id)
            return r;
    return {};
}

// Matches a binding on device and e-mail together.
bool Bound(const std::string& device, const std::string& email) {
    const nlohmann::json state = State();
    for (const auto& b : state["cloud"]["bindings"])
        if (b["device"] == device && b["email"] == email)
            return true;
    return false;
}

// Polls every 20 ms with QTest::qWait, so Qt events keep being processed, up to `ms` (20 s by
// default). The final call means a condition met exactly at the deadline still counts.
template <typename Done> bool WaitUntil(Done done, int ms = 20000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

class CloudPagesNetns : public ::testing::Test {
protected:
    // Each test gets a temporary desktop folder through XDG_DESKTOP_DIR, a URL opener that only
    // records, cleared pop-up answers and requests, and a fresh wizard window.
    void SetUp() override {
        ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
        // mkdtemp replaces the trailing XXXXXX in this writable buffer and creates the folder.
        char pattern[] = "/tmp/skarvel-cloud-pages-XXXXXX";
        home_ = mkdtemp(pattern);
        setenv("XDG_DESKTOP_DIR", (home_ + "/Desktop").c_str(), 1);
        // Returning true makes the summary treat each browser hand-off as done. The URL is kept
        // for the test to check.
        CSummaryDlg::SetUrlOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        });
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
        window_ = std::make_unique<CSkarvelDlg>(/*writeIcon=*/false);
        window_->show();
        window_->StartHostNow();
        host_ = window_->Host();
    }
    void TearDown() override {
        // The window is destroyed before the opener, the environment variable and the folder it
        // may use are removed.
        window_.reset();
        CSummaryDlg::SetUrlOpener({});
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
        unsetenv("XDG_DESKTOP_DIR");
        fs::remove_all(home_);
    }

    // What the earlier pages would have left for recorder `n` (40, 41 or 42), then page 13.
    CMyquenorServiceDlg* OpenCloudPage(int n) {
        CWizardData& data = host_->Data();
        data.nvrAddress = "10.77.0." + std::to_string(n);
        data.nvrMac = "00:1b:fe:88:00:" + std::to_string(n);
        data.userName = "admin";
        data.adminPassword = "Secret12";
        HostCloudValues& cloud = host_->Cloud();
        cloud.access = "1";
        cloud.status = "0";
        cloud.portalHost = "cloud.myquenor.test";
        cloud.deviceNumber = "Q880X00" + std::to_string(n);
        cloud.fingerprint = "dfp00" + std::to_string(n);
        cloud.localLink = "http://" + data.nvrAddress + "/";
        // Returns null if page 13 is not shown within WaitUntil's default 20 s.
        PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 11); // from page 1
        if (!WaitUntil([&] { return host_->ShownPageNumber() == 13; }))
            return nullptr;
        auto* page = qobject_cast<CMyquenorServiceDlg*>(host_->ShownPage());
        // The short settle time is set on the shown page, before any Next is pressed.
        CloudTiming quick;
        quick.settle = std::chrono::milliseconds(50);
        page->SetTiming(quick);
        return page;
    }
    void Fill(CMyquenorServiceDlg* page, const QString& email, const QString& password) {
        page->EmailField()->setText(email);
        page->PasswordField()->setText(password);
        // The confirmation, names and terms are filled only in mode 2, the mode the sign-up tests
        // choose. Otherwise only e-mail and password are set.
        if (page->Mode() == 2) {
            page->ConfirmField()->setText(password);
            page->FirstNameField()->setText("Zoë");
            page->LastNameField()->setText("Ng");
            QTest::mouseClick(page->TermsBox(), Qt::LeftButton);
            // Processing events lets the page react to the terms click before Next is pressed.
            QApplication::processEvents();
        }
    }

    // Any value of the variable, even an empty one, selects the bad-certificate scenario here.
    static bool BadCertificate() { return std::getenv("SKARVEL_CLOUD_CERT") != nullptr; }

    std::string home_;
    std::vector<QUrl> opened_;
    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(CloudPagesNetns, SignUpRegistersThenTheSummaryHandsOver) {
    if (BadCertificate())
        GTEST_SKIP() << "the cloud's certificate is bad in this scenario";
    CMyquenorServiceDlg* page = OpenCloudPage(40);
    ASSERT_NE(page, nullptr);
    page->ChooseMode(2);
    Fill(page, "page+new@example.com", "Zoë!pass9");
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    // Page 14 is the summary, as the cast below checks.
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 14; }));
    EXPECT_TRUE(Bound("Q880X0040", "page+new@example.com"));
    EXPECT_EQ(Recorder("reg")["regstatus"], 1);
    EXPECT_EQ(Recorder("reg")["reginfo"]["email"], "page+new@example.com");
    // The host keeps the account's e-mail and password for the summary.
    EXPECT_EQ(host_->Data().cloudEmail, "page+new@example.com");
    EXPECT_EQ(host_->Data().cloudPassword, "Zoë!pass9");

    auto* summary = qobject_cast<CSummaryDlg*>(host_->ShownPage());
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->TableTexts().contains("page+new@example.com"));
    QTest::mouseClick(summary->GoButton(), Qt::LeftButton);
    // QTRY_VERIFY polls until the summary has finished its hand-off.
    QTRY_VERIFY(!summary->Opening());
    ASSERT_EQ(opened_.size(), 1u);
    // The opener receives the local link set in OpenCloudPage.
    EXPECT_EQ(opened_[0].toString(), "http://10.77.0.40/");

    // The spy is attached before Finish is clicked, so the finished signal cannot be missed.
    QSignalSpy done(host_, &CInterDialog::finished);
    QTest::mouseClick(summary->FinishButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }, 3000));
    std::stringstream entry;
    // The entry's name comes from the model and the device number. A missing file leaves the text
    // empty, so the check below fails and prints it.
    entry << std::ifstream(home_ + "/Desktop/KVR-880X(Q880X0040).desktop").rdbuf();
    // The surrounding newlines require the Exec line to be a whole line of the entry.
    EXPECT_NE(entry.str().find(
                  "\nExec=xdg-open \"https://cloud.myquenor.test/device#Q880X0040?lang=en\"\n"),
              std::string::npos)
        << entry.str();
    // The validator runs only where it is installed. `command -v` exits with 0 when it finds the
    // tool.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        const std::string validate = "desktop-file-validate '" + home_ +
                                     "/Desktop/KVR-880X(Q880X0040).desktop'";
        EXPECT_EQ(std::system(validate.c_str()), 0);
    }
}

TEST_F(CloudPagesNetns, TheCloudsRefusalsAreShownWithTheirMarks) {
    if (BadCertificate())
        GTEST_SKIP() << "the cloud's certificate is bad in this scenario";
    CMyquenorServiceDlg* page = OpenCloudPage(41);
    ASSERT_NE(page, nullptr);
    // The page's starting mode is used here, so Fill sets only the e-mail and password.
    Fill(page, "nobody@example.com", "whatever1");
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !page->ErrorText().isEmpty(); }));
    // The person reads what to do; the cloud's own words wait behind Details.
    EXPECT_TRUE(page->ErrorText().startsWith("No myquenor account uses this e-mail address"))
        << page->ErrorText().toStdString();
    // The cloud's own code starts the details text, while the main text gives advice. Neither
    // field is marked for an unknown account.
    EXPECT_TRUE(page->ErrorDetails().startsWith("SIGNINERR001")) << page->ErrorDetails().toStdString();
    EXPECT_FALSE(page->EmailMarkShown());
    EXPECT_FALSE(page->PasswordMarkShown());
    EXPECT_EQ(host_->ShownPageNumber(), 13);

    // Switching to sign-up with an address the cloud already knows.
    page->ChooseMode(2);
    Fill(page, "known@example.com", "Another99");
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !page->ErrorText().isEmpty(); }));
    EXPECT_TRUE(page->ErrorText().startsWith("This e-mail address already has a myquenor account"))
        << page->ErrorText().toStdString();
    EXPECT_TRUE(page->ErrorDetails().startsWith("SIGNUPERR006")) << page->ErrorDetails().toStdString();
    // This time the e-mail field is marked, and the recorder still has no registration.
    EXPECT_TRUE(page->EmailMarkShown());
    EXPECT_NE(Recorder("old")["regstatus"], 1);
    // Both refusals stay on the page. Neither raises a pop-up.
    EXPECT_TRUE(PopupBroker::Requests().empty());
}

TEST_F(CloudPagesNetns, ARecorderStepFailingShowsTheNetworkError) {
    if (BadCertificate())
        GTEST_SKIP() << "the cloud's certificate is bad in this scenario";
    // The error pop-up is answered in advance, so it closes on its own and its request is
    // recorded.
    PopupBroker::SetAnswer(POPUP_ERROR, {});
    CMyquenorServiceDlg* page = OpenCloudPage(42);
    ASSERT_NE(page, nullptr);
    Fill(page, "known@example.com", "Known&Pass1");
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !PopupBroker::Requests().empty(); }));
    EXPECT_EQ(PopupBroker::Requests()[0].kind, POPUP_ERROR);
    // The cloud holds the binding; what failed is the recorder's part, and the pop-up says so.
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.startsWith(
        "The NVR was added to your myquenor account but did not store the registration."))
        << PopupBroker::Requests()[0].params.text1.toStdString();
    // The second text names the recorder step that failed.
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text2.startsWith("registration"))
        << PopupBroker::Requests()[0].params.text2.toStdString();
    EXPECT_EQ(host_->ShownPageNumber(), 13);
    // The binding made on the cloud is not undone by the recorder's failure.
    EXPECT_TRUE(Bound("Q880X0042", "known@example.com"));
    EXPECT_NE(Recorder("flaky")["regstatus"], 1);
}
TEST_F(CloudPagesNetns, ABadCloudCertificateIsToldAndNothingIsSent) {
    if (!BadCertificate())
        GTEST_SKIP() << "the cloud's certificate is good in this scenario";
    // Runs only in the bad-certificate scenario. The error pop-up is answered ahead so the test
    // can read its request.
    PopupBroker::SetAnswer(POPUP_ERROR, {});
    CMyquenorServiceDlg* page = OpenCloudPage(41);
    ASSERT_NE(page, nullptr);
    Fill(page, "known@example.com", "Known&Pass1");
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !PopupBroker::Requests().empty(); }));
    EXPECT_EQ(PopupBroker::Requests()[0].kind, POPUP_ERROR);
    EXPECT_TRUE(PopupBroker::Requests()[0].params.text1.contains("certificate"));
    EXPECT_EQ(host_->ShownPageNumber(), 13);
    // The simulator's sign-in counter shows no credentials reached the cloud.
    EXPECT_EQ(State()["cloud"]["signins"], 0);
}
} // namespace
