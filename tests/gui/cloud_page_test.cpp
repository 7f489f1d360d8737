// The cloud service page offscreen, without a network: the three layouts, the terms box gating
// Next, the local e-mail and password rules with their marks, declining the service, and the
// form kept across Back.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "tests/gui/NoNetwork.h"
#include "tests/gui/WizardWindow.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ErrorStatic.h"
#include "ui/controls/HyperLink.h"
#include "ui/pages/MyquenorServiceDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Cloud fields are filled before page 13 is shown, so the page is built with them already in
// place. processEvents lets the showing settle before the shown page is cast.
class CloudPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = StartWizard(NoNetwork());
        host_ = window_->Host();
        host_->Cloud().access = "1";
        host_->Cloud().status = "0";
        host_->Cloud().portalHost = "cloud.myquenor.test";
        host_->Cloud().deviceNumber = "Q880X0040";
        host_->ShowPage(13);
        QApplication::processEvents();
        page_ = qobject_cast<CMyquenorServiceDlg*>(host_->ShownPage());
        ASSERT_NE(page_, nullptr);
    }
    // The window is destroyed first. The broker's queued answers and requests are then cleared so
    // nothing carries into the next test.
    void TearDown() override {
        window_.reset();
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
    }
    // processEvents lets work queued by the click run before the test checks its results.
    void Next() {
        page_->NextButton()->click();
        QApplication::processEvents();
    }
    // Each call flips the terms box with a real mouse click, so two calls restore it.
    void Tick() {
        QTest::mouseClick(page_->TermsBox(), Qt::LeftButton);
        QApplication::processEvents();
    }
    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
    CMyquenorServiceDlg* page_ = nullptr;
};

// Mode 1 shows e-mail and password only, with Next enabled. Mode 2 clears what was typed, adds
// confirm, names and the terms box, and disables Next until the box is ticked. Mode 3 hides the
// fields and enables Next.
TEST_F(CloudPageTest, LayoutsPerModeAndTheTermsBoxGatesNext) {
    EXPECT_EQ(page_->Mode(), 1);
    EXPECT_TRUE(page_->EmailField()->isVisible());
    EXPECT_TRUE(page_->PasswordField()->isVisible());
    EXPECT_FALSE(page_->ConfirmField()->isVisible());
    EXPECT_FALSE(page_->TermsBox()->isVisible());
    EXPECT_TRUE(page_->NextButton()->isEnabled());
    EXPECT_EQ(page_->PasswordField()->echoMode(), QLineEdit::Password);

    page_->EmailField()->setText("typed@example.com");
    page_->ChooseMode(2);
    EXPECT_TRUE(page_->EmailField()->text().isEmpty()); // switching clears the fields
    EXPECT_TRUE(page_->ConfirmField()->isVisible());
    EXPECT_TRUE(page_->FirstNameField()->isVisible());
    EXPECT_TRUE(page_->LastNameField()->isVisible());
    EXPECT_TRUE(page_->TermsBox()->isVisible());
    EXPECT_FALSE(page_->NextButton()->isEnabled());
    int checked = 0;
    for (auto* b : page_->findChildren<CAmbelButton*>())
        checked += b->Group() != 0 && b->isChecked();
    EXPECT_EQ(checked, 1); // one option at a time
    Tick();
    EXPECT_TRUE(page_->NextButton()->isEnabled());
    Tick();
    EXPECT_FALSE(page_->NextButton()->isEnabled());

    page_->ChooseMode(3);
    EXPECT_FALSE(page_->EmailField()->isVisible());
    EXPECT_FALSE(page_->PasswordField()->isVisible());
    EXPECT_TRUE(page_->NextButton()->isEnabled());
}

// The checks run on the page without a network. A bad address marks only the e-mail field and
// keeps the page shown. Once a field is marked, each edit re-validates it.
TEST_F(CloudPageTest, LocalRulesMarkTheirFieldsAndSendNothing) {
    page_->EmailField()->setText("user@localhost");
    page_->PasswordField()->setText("whatever1");
    Next();
    EXPECT_EQ(page_->ErrorText(), "Error: Invalid email address!");
    EXPECT_TRUE(page_->EmailMarkShown());
    EXPECT_FALSE(page_->PasswordMarkShown());
    EXPECT_EQ(host_->ShownPage(), page_);
    // While marked, every change re-checks: a valid address clears the mark.
    page_->EmailField()->setText("user@example.com");
    QApplication::processEvents();
    EXPECT_FALSE(page_->EmailMarkShown());
    EXPECT_TRUE(page_->ErrorText().isEmpty());

    page_->ChooseMode(2);
    Tick();
    // The quoted local part with an escaped space must pass, since the only error expected is the
    // password mismatch.
    page_->EmailField()->setText("\"john\\ doe\"@example.com");
    page_->PasswordField()->setText("Secret12");
    page_->ConfirmField()->setText("secret12"); // differs only in case
    Next();
    EXPECT_EQ(page_->ErrorText(), "Error: The passwords doesn't match!");
    EXPECT_TRUE(page_->PasswordMarkShown());
    EXPECT_FALSE(page_->EmailMarkShown());
    EXPECT_EQ(host_->ShownPage(), page_);
    // A device state still at 0 shows the checks stopped everything before anything was sent.
    EXPECT_EQ(host_->Device().State(), 0); // no command was ever started
}

// Declining empties Cloud().access, leaves the page and leaves cloudEmail unset, with no device
// command started.
TEST_F(CloudPageTest, DecliningClearsAccessAndGoesOnWithoutARequest) {
    page_->ChooseMode(3);
    Next();
    EXPECT_TRUE(host_->Cloud().access.empty());
    EXPECT_NE(host_->ShownPageNumber(), 13); // the page was shown directly: Next leaves it
    EXPECT_EQ(host_->Device().State(), 0);
    EXPECT_TRUE(host_->Data().cloudEmail.empty());
}
} // namespace

namespace {
// The sign-up form, including both passwords and the ticked terms box, comes back after Back.
// Declining afterwards clears the kept draft and its passwords.
TEST_F(CloudPageTest, TheFormOutlivesBackAndItsPasswordsOutliveNothing) {
    page_->ChooseMode(2);
    page_->EmailField()->setText("kept@example.com");
    page_->PasswordField()->setText("Fresh!pass9");
    page_->ConfirmField()->setText("Fresh!pass9");
    page_->FirstNameField()->setText("Zoë");
    Tick();
    CAmbelButton* back = nullptr;
    for (auto* b : page_->findChildren<CAmbelButton*>())
        if (b->ControlId() == IDC_BACK)
            back = b;
    ASSERT_NE(back, nullptr);
    back->click();
    // Shown on its own here, the page has nowhere to go back to: built anew, as the way back
    // and on again builds it.
    host_->ShowPage(13);
    QApplication::processEvents();
    auto* again = qobject_cast<CMyquenorServiceDlg*>(host_->ShownPage());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->EmailField()->text(), "kept@example.com");
    EXPECT_EQ(again->PasswordField()->text(), "Fresh!pass9");
    EXPECT_EQ(again->ConfirmField()->text(), "Fresh!pass9");
    EXPECT_EQ(again->FirstNameField()->text(), "Zoë");
    EXPECT_TRUE(again->TermsBox()->isChecked());
    EXPECT_TRUE(again->FirstNameField()->isVisible()) << "the sign-up option is chosen again";
    // Declining the service ends the page: the typed passwords are kept nowhere after it.
    again->ChooseMode(3);
    again->NextButton()->click();
    QApplication::processEvents();
    // draft.kept false together with empty password and confirm shows that declining dropped the
    // stored form.
    const CWizardData::CloudDraft& draft = host_->Data().cloudDraft;
    EXPECT_FALSE(draft.kept);
    EXPECT_TRUE(draft.password.empty() && draft.confirm.empty());
}
} // namespace

// The cloud's answer is shown as its sentence; the code and the server's words stay behind the
// Details link, and still mark the field they are about.
TEST_F(CloudPageTest, CloudAnswersShowTheirSentenceWithTheCodeBehindDetails) {
    // For each case: the mode chosen first, the raw cloud answer, the start of the sentence
    // expected, and which field marks it should set.
    struct Case {
        int mode;
        const char* answer;
        const char* sentenceStart;
        bool emailMark, passwordMark;
    } cases[] = {
        {1, "SIGNINERR002: The password is wrong.", "The password is wrong for this myquenor", false,
         false},
        {2, "SIGNUPERR006: This e-mail address is already registered.",
         "This e-mail address already has a myquenor account.", true, false},
        {2, "SIGNUPERR004: The password contains characters that are not allowed.",
         "The password contains characters the myquenor service", false, true},
        {1, "500 Internal Server Error", "The myquenor service could not handle the request.", false,
         false},
    };
    // For the four cases, the sentence hides the raw code and status, ErrorDetails keeps the raw
    // answer, and SIGNUPERR006 and SIGNUPERR004 mark the e-mail and password fields respectively.
    for (const Case& c : cases) {
        page_->ChooseMode(c.mode);
        page_->ShowAnswer(QString::fromLatin1(c.answer));
        const QString shown = page_->ErrorText();
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.sentenceStart))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("ERR"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("500"))) << shown.toStdString();
        EXPECT_EQ(page_->ErrorDetails(), QString::fromLatin1(c.answer));
        EXPECT_EQ(page_->EmailMarkShown(), c.emailMark) << c.answer;
        EXPECT_EQ(page_->PasswordMarkShown(), c.passwordMark) << c.answer;

        CHyperLink* details = page_->DetailsLink();
        ASSERT_TRUE(details->isVisible());
        // Returns the text of the first visible CErrorStatic, or an empty string if none is
        // visible.
        auto areaText = [&] {
            for (auto* s : page_->findChildren<CErrorStatic*>())
                if (s->isVisible())
                    return s->Text();
            return QString();
        };
        EXPECT_FALSE(areaText().contains(QString::fromLatin1(c.answer)));
        // The first Space on the Details link adds the raw answer to the error area and the second
        // removes it again.
        QTest::keyClick(details, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_TRUE(areaText().contains(QString::fromLatin1(c.answer))) << areaText().toStdString();
        QTest::keyClick(details, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_FALSE(areaText().contains(QString::fromLatin1(c.answer)));
    }
    // Another choice clears the answer and its link.
    page_->ChooseMode(1);
    EXPECT_TRUE(page_->ErrorText().isEmpty());
    EXPECT_FALSE(page_->DetailsLink()->isVisible());
}
