// The selection and password pages driven as a person would, against skarvel-sim in the
// namespaces scripts/netns makes: find the recorders, secure the blank one, and be asked for
// (and refused with a wrong) password on the one that has one.
#include "ui/app/InterDialog.h"
#include "core/wizard/Messages.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/WizMessage.h"
#include "core/wizard/PopupKinds.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/pages/NvrPwdDlg.h"
#include "ui/pages/NvrSearchDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {
// An unknown id gives "<missing>", so comparisons fail readably.
std::string RecorderPassword(const std::string& id) {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, true, true);
    for (const auto& r : state["recorders"])
        if (r["id"] == id)
            return r["password"];
    return "<missing>";
}

// With SKARVEL_TEST_SHOTS set, pages are also saved as pictures there, to look at.
void Shot(QWidget* page, const char* name) {
    // Pictures are written only when the variable is set, and a failed save is ignored.
    if (const char* dir = std::getenv("SKARVEL_TEST_SHOTS"))
        page->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

// This polls every 20 ms while qWait runs the event loop, for at most ms (12 s by default). done()
// is asked once more at the end, so a condition that is true at the deadline still counts.
template <typename Done> bool WaitUntil(Done done, int ms = 12000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

class RecorderPagesNetns : public ::testing::Test {
protected:
    // The window is created with writeIcon off. The six NAV_NEXT posts (i = 1..6) move from page 1
    // to page 7, the selection page, and processEvents delivers them.
    void SetUp() override {
        ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
        window_ = std::make_unique<CSkarvelDlg>(/*writeIcon=*/false);
        window_->show();
        window_->StartHostNow();
        host_ = window_->Host();
        for (int i = 1; i < 7; ++i)
            PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT);
        QApplication::processEvents();
    }

    // Waits for the selection page's search and chooses the row with `address`.
    CNvrSearchDlg* ChooseRecorder(const std::string& address) {
        auto* page = qobject_cast<CNvrSearchDlg*>(host_->ShownPage());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        // The search must start within 2 s and then finish within 12 s, so the list is complete
        // before a row is chosen.
        EXPECT_TRUE(WaitUntil([&] { return page->Searching(); }, 2000));
        EXPECT_TRUE(WaitUntil([&] { return !page->Searching(); }));
        CNvrListCtrl* list = page->List();
        for (int i = 0; i < list->RowCount(); ++i) {
            if (list->Row(i).address == address) {
                // The row is chosen by clicking the centre of its radio rectangle, as a person
                // would.
                QTest::mouseClick(list, Qt::LeftButton, {}, list->RadioRect(i).center());
                QApplication::processEvents();
                Shot(page, "selection.png");
                return page;
            }
        }
        // The failure is recorded, but the page is still returned, so the caller's later checks
        // run.
        ADD_FAILURE() << address << " not listed";
        return page;
    }

    CNvrPwdDlg* PasswordPage() {
        // The page is awaited until it is page 8 and has decided between creating a password and
        // entering one.
        EXPECT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 8; }));
        auto* page = qobject_cast<CNvrPwdDlg*>(host_->ShownPage());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(WaitUntil([&] { return page->ModeDecided(); }));
        }
        return page;
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(RecorderPagesNetns, SelectionListsEachRecorderOncePerAdapter) {
    auto* page = ChooseRecorder("10.77.0.10");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->List()->RowCount(), 4); // two KVR-880X, seen through two adapters
    EXPECT_TRUE(page->NextButton()->isEnabled());
    EXPECT_EQ(page->List()->Row(page->List()->CheckedRow()).mac, "00:1b:fe:88:00:10");
}

// Next must be taken while the search is still lingering, and the move to page 8 must happen
// within 3 s.
TEST_F(RecorderPagesNetns, NextPressedAsTheRowsAppearIsKept) {
    auto* page = qobject_cast<CNvrSearchDlg*>(host_->ShownPage());
    ASSERT_NE(page, nullptr);
    // The rows are shown and Next enabled while the search still lingers.
    ASSERT_TRUE(WaitUntil([&] { return page->List()->RowCount() > 0; }));
    ASSERT_TRUE(page->Searching()) << "the linger ended before Next could be pressed in it";
    ASSERT_TRUE(page->NextButton()->isEnabled());
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 8; }, 3000));
}

TEST_F(RecorderPagesNetns, BlankRecorderGetsTheNewPassword) {
    auto* search = ChooseRecorder("10.77.0.10");
    ASSERT_NE(search, nullptr);
    QTest::mouseClick(search->NextButton(), Qt::LeftButton);
    auto* page = PasswordPage();
    ASSERT_NE(page, nullptr);
    // A blank recorder puts the page in create mode.
    EXPECT_FALSE(page->EnterExisting());
    EXPECT_EQ(host_->Data().nvrAddress, "10.77.0.10");
    EXPECT_EQ(host_->Data().userName, "admin");

    page->PasswordField()->setText(QStringLiteral("Garden42"));
    page->ConfirmField()->setText(QStringLiteral("Garden4"));
    // A mismatched confirmation must leave the page in place; the matching one then moves on.
    QTest::keyClick(page->ConfirmField(), Qt::Key_Return); // mismatch first
    Shot(page, "password-create-mismatch.png");
    page->ConfirmField()->setText(QStringLiteral("Garden42"));
    QTest::keyClick(page->ConfirmField(), Qt::Key_Return); // returns once the exchange is over
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 9; }));
    EXPECT_EQ(RecorderPassword("blank"), "Garden42");
    EXPECT_EQ(host_->Data().adminPassword, "Garden42");
    // passwordExisted stays 0 when the password was created rather than entered.
    EXPECT_EQ(host_->Data().passwordExisted, 0);
    EXPECT_EQ(host_->Channel().Password(), "Garden42");
}

TEST_F(RecorderPagesNetns, SecuredRecorderAsksForItsPasswordAndRefusesAWrongOne) {
    auto* search = ChooseRecorder("10.77.0.11");
    ASSERT_NE(search, nullptr);
    QTest::mouseClick(search->NextButton(), Qt::LeftButton);
    auto* page = PasswordPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->EnterExisting());
    // Enter mode shows no confirmation field.
    EXPECT_FALSE(page->ConfirmField()->isVisible());

    page->PasswordField()->setText(QStringLiteral("wrong12"));
    QTest::keyClick(page->PasswordField(), Qt::Key_Return);
    // A wrong password keeps the page at 8 and shows the recorder's refusal.
    EXPECT_EQ(page->ErrorText(), QStringLiteral("Error: you enter incorrect password."));
    Shot(page, "password-enter-error.png");
    EXPECT_EQ(host_->ShownPageNumber(), 8);

    page->PasswordField()->setText(QStringLiteral("Secret12"));
    QTest::keyClick(page->PasswordField(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return host_->ShownPageNumber() == 9; }));
    EXPECT_EQ(host_->Data().adminPassword, "Secret12");
    EXPECT_EQ(host_->Data().passwordExisted, 1);
    EXPECT_EQ(RecorderPassword("secured"), "Secret12");
}

// Keyboard only from the selection page: Down until `address` is chosen, then Enter.
class UnhelpfulRecorders : public RecorderPagesNetns {
protected:
    // This clears the canned answers set with SetAnswer so that they don't reach later tests.
    void TearDown() override { PopupBroker::ClearAnswers(); }

    void ChooseByKeyboard(const std::string& address) {
        auto* page = qobject_cast<CNvrSearchDlg*>(host_->ShownPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return page->Searching(); }, 2000));
        ASSERT_TRUE(WaitUntil([&] { return !page->Searching(); }));
        CNvrListCtrl* list = page->List();
        ASSERT_EQ(QApplication::focusWidget(), list);
        // The loop is bounded by the row count. It stops as soon as the checked row has address,
        // because Down moves the check.
        for (int i = 0; i < list->RowCount() && list->Row(list->CheckedRow()).address != address;
             ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->Row(list->CheckedRow()).address, address);
        QTest::keyClick(list, Qt::Key_Return); // the list leaves Enter to the page: Next
        QApplication::processEvents();
    }
};

TEST_F(UnhelpfulRecorders, ARefusedPasswordStaysShownWhenEnterPressedNext) {
    ChooseByKeyboard("10.77.0.20");
    auto* page = PasswordPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->EnterExisting());
    ASSERT_EQ(QApplication::focusWidget(), page->PasswordField());
    QTest::keyClicks(page->PasswordField(), QStringLiteral("Garden42"));
    // Tab must move from the password field to the confirmation field.
    QTest::keyClick(page->PasswordField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->ConfirmField());
    QTest::keyClicks(page->ConfirmField(), QStringLiteral("Garden42"));
    QTest::keyClick(page->ConfirmField(), Qt::Key_Return); // returns once the exchange is over
    QApplication::processEvents();
    EXPECT_EQ(page->ErrorText(), QStringLiteral("Failed to set account password"));
    Shot(page, "password-create-refused.png");
    // Leaving the field does not wipe what the recorder said either.
    QTest::keyClick(page->ConfirmField(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(page->ErrorText(), QStringLiteral("Failed to set account password"));
    EXPECT_EQ(host_->ShownPageNumber(), 8);
    // After a refusal, no admin password is stored.
    EXPECT_TRUE(host_->Data().adminPassword.empty());
}

TEST_F(UnhelpfulRecorders, TheProbeErrorWaitsUntilThePanelHasClosed) {
    // Old requests are cleared so that only this test's pop-ups are inspected.
    PopupBroker::ClearRequests();
    // Every error pop-up is answered with IDCANCEL without being shown.
    PopupBroker::SetAnswer(POPUP_ERROR, {IDCANCEL, {}});
    ChooseByKeyboard("10.77.0.21");
    auto* page = PasswordPage(); // the page waits behind its panel until the probe gives up
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& r : PopupBroker::Requests())
            if (r.kind == POPUP_ERROR)
                return true;
        return false;
    }));
    for (const auto& r : PopupBroker::Requests()) {
        if (r.kind == POPUP_ERROR) {
            // A modal depth of 0 means the error pop-up was not opened inside another modal loop.
            EXPECT_EQ(r.modalDepth, 0) << "the pop-up was stacked over another modal run";
        }
    }
    EXPECT_FALSE(page->EnterExisting()); // no answer counts as a blank recorder
}
} // namespace
