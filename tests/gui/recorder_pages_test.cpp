// The selection and password pages without a network: an empty search, and the password rules
// of create mode (the recorder cannot be reached, so nothing is ever sent).
#include "ui/app/InterDialog.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/pages/NvrPwdDlg.h"
#include "ui/pages/NvrSearchDlg.h"
#include "tests/gui/WizardWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Each test gets a fresh wizard that searches without a network; host_ points into window_ and is
// valid only while window_ lives.
class RecorderPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceSearchOptions quick = NoNetwork();
        // A 300 ms search lets the empty search end well inside WaitUntil's 8000 ms default.
        quick.searchMs = 300;
        window_ = StartWizard(quick);
        host_ = window_->Host();
    }
    void TearDown() override {
        window_.reset();
        // Pop-up answers set with SetAnswer would otherwise carry over and answer the next test's
        // pop-ups.
        PopupBroker::ClearAnswers();
    }
    // Posts one NAV_NEXT for each page between the current page and the target, then runs the
    // event loop once: from page 0 to 7 that is seven posts. The assertion catches a page that
    // refused Next.
    void GoTo(int page) {
        for (int i = host_->CurrentPage(); i < page; ++i)
            PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT);
        QApplication::processEvents();
        ASSERT_EQ(host_->ShownPageNumber(), page);
    }
    // Polls every 20 ms while letting events run, up to ms in total. The final done() lets a
    // condition met during the last wait still count.
    template <typename Done> bool WaitUntil(Done done, int ms = 8000) {
        for (int waited = 0; waited < ms && !done(); waited += 20)
            QTest::qWait(20);
        return done();
    }

    // Owns the wizard window; resetting it in TearDown ends the pages the test used.
    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(RecorderPagesTest, EmptySearchShowsTheNoticeAndTheMacHelpHasNoAddress) {
    GoTo(7);
    auto* page = qobject_cast<CNvrSearchDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->Searching(); }, 2000)); // first search after 500 ms
    // Rescan stays disabled while a search runs.
    EXPECT_FALSE(page->RescanButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !page->Searching(); }));
    // An empty result shows the notice, leaves Next disabled with no row to choose, and enables
    // Rescan again.
    EXPECT_TRUE(page->Notice()->isVisible());
    EXPECT_EQ(page->List()->RowCount(), 0);
    EXPECT_FALSE(page->NextButton()->isEnabled());
    EXPECT_TRUE(page->RescanButton()->isEnabled());

    // The answer is set before posting, so the pop-up is answered at once and only recorded in
    // Requests.
    PopupBroker::SetAnswer(POPUP_MAC_DISPLAY, {IDOK, {}});
    PostWizMessage(page, WM_WIZ_POPUP, POPUP_MAC_DISPLAY);
    QApplication::processEvents();
    ASSERT_EQ(PopupBroker::Requests().size(), 1u);
    EXPECT_EQ(PopupBroker::Requests()[0].params.text1, QStringLiteral("xxxxxxxxxxxxxxxx"));

    // Next without a row does nothing.
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 7);
}

TEST_F(RecorderPagesTest, CreateModeChecksTheRuleAndTheConfirmation) {
    // No recorder was chosen, so the probe cannot ask: error pop-up, then create mode.
    PopupBroker::SetAnswer(POPUP_ERROR, {IDCANCEL, {}});
    PostWizMessage(host_, WM_WIZ_PROBE_LOGIN); // as the selection page does, right before Next
    GoTo(8);
    auto* page = qobject_cast<CNvrPwdDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    // The mode is decided after the page is shown, so the test waits for it before reading
    // EnterExisting.
    ASSERT_TRUE(WaitUntil([&] { return page->ModeDecided(); }));
    EXPECT_FALSE(page->EnterExisting());
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& r : PopupBroker::Requests())
            if (r.kind == POPUP_ERROR)
                return true;
        return false;
    }));
    EXPECT_EQ(host_->ShownPageNumber(), 8); // the error pop-up never goes home

    // ErrorKind 1 is a broken rule and 2 a mismatched confirmation; errorStart is matched as a
    // prefix of the shown text.
    struct Case {
        const char* password;
        const char* confirmation;
        int errorKind;
        const char* errorStart;
    } cases[] = {
        {"abc12", "abc12", 1, "Error: Must be 6-31"},
        {"123456", "123456", 1, "Error: Must be 6-31"},
        {"abc 123", "abc 123", 1, "Error: Must be 6-31"},
        // a symbol: the message must name symbols, or the person cannot tell what is wrong
        {"Nvr-Pass1", "Nvr-Pass1", 1, "Error: Must be 6-31 letters and digits, with at least 2 "
                                      "letters; no spaces or symbols"},
        {"abc123", "ABC123", 2, "Error: The passwords doesn"},
    };
    // Return in the password field submits the pair. "abc12" is too short, "123456" has no
    // letters, "abc 123" has a space, and "abc123" against "ABC123" meets the rule but differs in
    // case, giving kind 2.
    for (const Case& c : cases) {
        page->PasswordField()->setText(QString::fromLatin1(c.password));
        page->ConfirmField()->setText(QString::fromLatin1(c.confirmation));
        QTest::keyClick(page->PasswordField(), Qt::Key_Return);
        EXPECT_EQ(page->ErrorKind(), c.errorKind) << c.password;
        EXPECT_TRUE(page->ErrorText().startsWith(QString::fromLatin1(c.errorStart)))
            << c.password << ": " << page->ErrorText().toStdString();
        EXPECT_EQ(host_->ShownPageNumber(), 8);
    }

    // A valid pair goes to the worker, which cannot address a recorder: stay, no message.
    page->PasswordField()->setText(QStringLiteral("abc123"));
    page->ConfirmField()->setText(QStringLiteral("abc123"));
    QTest::keyClick(page->PasswordField(), Qt::Key_Return);
    // The error text is already empty right after the key press, before the queued events run.
    EXPECT_TRUE(page->ErrorText().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 8);
    // The worker never reached a recorder, so no password was stored.
    EXPECT_TRUE(host_->Data().adminPassword.empty());
}

// "ab1" (three characters) breaks the rule; adding "234" makes "ab1234", six characters with two
// letters, which clears it, and ErrorKind returns to -1.
TEST_F(RecorderPagesTest, TypingShowsTheRuleLiveAndClearsItWhenKept) {
    GoTo(8);
    auto* page = qobject_cast<CNvrPwdDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return page->ModeDecided(); }));
    QTest::keyClicks(page->PasswordField(), QStringLiteral("ab1"));
    EXPECT_EQ(page->ErrorKind(), 1);
    EXPECT_TRUE(page->ErrorText().startsWith(QStringLiteral("Error: ")));
    QTest::keyClicks(page->PasswordField(), QStringLiteral("234"));
    EXPECT_EQ(page->ErrorKind(), -1);
    EXPECT_TRUE(page->ErrorText().isEmpty());
}
} // namespace
