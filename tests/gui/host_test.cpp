/*
 * Drives the wizard host through posted wizard messages and checks how it behaves: navigation over
 * its fourteen page slots, rebuilding pages on each visit, closing under a pop-up or a waiting
 * panel, moving and minimising, starting and stopping worker threads, pop-up results and the
 * broker's preset answers, and the shadow and input shape of the main window. Each test gets a
 * fresh window from StartWizard in SetUp. TearDown destroys that window and clears the broker's
 * answers, so a preset answer cannot leak into the next test. Most steps post a message and then
 * run the event loop, so the host acts on it before the next check.
 */
#include "ui/app/InterDialog.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "core/wizard/Shadow.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/ModalRun.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/TransparentPage.h"
#include "ui/controls/RunBehindWaitingPanel.h"
#include "ui/app/WizMessage.h"
#include "ui/pages/PopupPage.h"
#include "ui/pages/WizardPage.h"
#include "tests/gui/WizardWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = StartWizard();
        host_ = window_->Host();
    }
    void TearDown() override {
        window_.reset();
        PopupBroker::ClearAnswers();
    }

    // Posted messages are only queued, so processEvents is what makes the host handle the message
    // before the caller inspects its state.
    void Nav(int code, long lParam = 0) {
        PostWizMessage(host_, WM_WIZ_NAVIGATE, code, lParam);
        QApplication::processEvents();
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(HostTest, WalksAllFourteenSlotsForwardAndBack) {
    EXPECT_EQ(host_->CurrentPage(), 1);
    EXPECT_EQ(host_->ShownPageNumber(), 1);
    // With access "1" and status "0", slot 13 is shown as its own page; the next test shows that
    // with the defaults the host shows page 14 for slot 13 instead.
    host_->Cloud().access = "1";
    host_->Cloud().status = "0";
    for (int n = 2; n <= 14; ++n) {
        Nav(NAV_NEXT);
        EXPECT_EQ(host_->CurrentPage(), n);
        EXPECT_EQ(host_->ShownPageNumber(), n);
    }
    Nav(NAV_NEXT); // past the summary: nothing changes
    EXPECT_EQ(host_->CurrentPage(), 14);
    EXPECT_EQ(host_->ShownPageNumber(), 14);
    for (int n = 13; n >= 1; --n) {
        Nav(NAV_BACK);
        EXPECT_EQ(host_->ShownPageNumber(), n);
    }
    Nav(NAV_BACK); // before the home page: nothing changes
    EXPECT_EQ(host_->ShownPageNumber(), 1);
}

// Eleven NEXTs from slot 1 reach slot 12. The next step records slot 13 as current but shows page
// 14, and BACK from there returns to page 12, skipping the replaced slot.
TEST_F(HostTest, CloudPageIsReplacedButCurrentPageKeeps13) {
    for (int i = 0; i < 11; ++i)
        Nav(NAV_NEXT);
    ASSERT_EQ(host_->CurrentPage(), 12);
    Nav(NAV_NEXT); // access still "0"
    EXPECT_EQ(host_->CurrentPage(), 13);
    EXPECT_EQ(host_->ShownPageNumber(), 14);
    Nav(NAV_BACK);
    EXPECT_EQ(host_->ShownPageNumber(), 12);
    host_->Cloud().access = "1";
    host_->Cloud().status = "0";
    Nav(NAV_NEXT);
    EXPECT_EQ(host_->ShownPageNumber(), 13);
}

TEST_F(HostTest, PagesAreBuiltAnewOnEveryVisit) {
    // A QPointer turns null when its page is deleted, which proves that leaving a page destroys it
    // rather than hiding it.
    QPointer<CWizardPage> first = host_->ShownPage();
    Nav(NAV_NEXT);
    EXPECT_TRUE(first.isNull());
    Nav(NAV_HOME);
    EXPECT_EQ(host_->ShownPageNumber(), 1);
    EXPECT_EQ(host_->CurrentPage(), 1);
}

// The expectations follow target = current + 1 + lParam for NEXT and current − 1 − lParam for
// BACK: 10+1+1 = 12, 12−1−1 = 10, and 10+1−8 = 3.
TEST_F(HostTest, NegativeNextFromDiskPageShowsCabling) {
    for (int i = 0; i < 9; ++i)
        Nav(NAV_NEXT);
    ASSERT_EQ(host_->CurrentPage(), 10);
    Nav(NAV_NEXT, 1);
    EXPECT_EQ(host_->ShownPageNumber(), 12);
    Nav(NAV_BACK, 1);
    EXPECT_EQ(host_->ShownPageNumber(), 10);
    Nav(NAV_NEXT, -8);
    EXPECT_EQ(host_->ShownPageNumber(), 3);
}

TEST_F(HostTest, CloseAndFinishEndTheWindow) {
    for (int code : {NAV_CLOSE, NAV_FINISH}) {
        // SetUp runs again on each round, replacing window_ and host_, so each code is tried on a
        // live window.
        SetUp();
        QSignalSpy done(host_, &CInterDialog::finished);
        Nav(code);
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(host_->ShownPage(), nullptr);
    }
}

// A close is answered when it is asked: under a pop-up the wizard ends at once (the pop-up is
// not waited for); while a waiting panel works it asks first, and only a confirmed close ends
// the wizard, after the panel's job was asked to stop.
TEST_F(HostTest, ACloseIsAnsweredAtOnceAndAsksWhileThePanelWorks) {
    {
        QSignalSpy done(host_, &CInterDialog::finished);
        // The close is posted from a timer so that it arrives while Show below is still waiting on
        // its pop-up; the host has to end during that wait.
        QTimer::singleShot(100, host_, [this] { PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_CLOSE); });
        // What the person would do much later: close the pop-up.
        QTimer later; // gone with this block, so it cannot reach a later test's pop-up
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* popup = qobject_cast<CPopupPage*>(w); popup && popup->isVisible())
                    return popup->EndDialog(IDCANCEL);
        });
        later.start(1500);
        QElapsedTimer shown;
        shown.start();
        CTransparentPage::Show(host_->ShownPage(), POPUP_ERROR, {});
        // Show must return well before the 1500 ms timer would close the pop-up, which shows the
        // close did not wait for it.
        EXPECT_LT(shown.elapsed(), 1000);
        // QSignalSpy::wait returns false if finished was emitted before the wait began, hence the
        // extra count check.
        EXPECT_TRUE(done.wait(1000) || done.count() == 1);
        EXPECT_EQ(host_->ShownPage(), nullptr);
    }
    SetUp();
    PopupBroker::ClearRequests();
    QSignalSpy done(host_, &CInterDialog::finished);
    std::atomic<bool> stopAsked{false};
    int askedWhileKept = -1;
    bool endedWhileKept = true;
    // The first close meets a Cancel answer: the host asks once and keeps running.
    PopupBroker::SetAnswer(POPUP_CLOSE_WHILE_WORKING, {IDCANCEL, {}});
    QTimer::singleShot(100, window_.get(), [this] { window_->close(); });
    // At 400 ms this records how many questions were asked and whether the host ended. It then
    // changes the answer to OK and closes again, and only that close should stop the job.
    QTimer::singleShot(400, window_.get(), [&] {
        askedWhileKept = static_cast<int>(PopupBroker::Requests().size());
        endedWhileKept = host_->Ended();
        PopupBroker::SetAnswer(POPUP_CLOSE_WHILE_WORKING, {IDOK, {}});
        window_->close();
    });
    // The panel blocks here while the job runs. The job loops until its stop token is set, which
    // only the confirmed close should cause, and its 7 is passed back as the result.
    const int result = RunBehindWaitingPanel(host_->ShownPage(), QStringLiteral("Working"), 100,
                                             [&](std::stop_token stop) {
                                                 while (!stop.stop_requested())
                                                     std::this_thread::sleep_for(
                                                         std::chrono::milliseconds(5));
                                                 stopAsked = true;
                                                 return 7;
                                             });
    PopupBroker::ClearAnswers();
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(stopAsked.load());
    EXPECT_EQ(askedWhileKept, 1);
    EXPECT_FALSE(endedWhileKept);
    EXPECT_TRUE(done.wait(1000) || done.count() == 1);
    // Once the panel has returned, the abandoning state must be cleared again.
    EXPECT_FALSE(ModalRun::Abandoning());
}

TEST_F(HostTest, MoveAndMinimizeReachTheMainWindow) {
    // WM_WIZ_MOVE carries the host's wanted position. The main window ends up 7 pixels up and left
    // of it because the host sits inside a 7-pixel shadow band.
    const QPoint hostPos(300, 200);
    PostWizMessage(host_, WM_WIZ_MOVE, hostPos.x(), hostPos.y());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(window_->pos(), hostPos - QPoint(7, 7));
    EXPECT_EQ(host_->pos(), QPoint(7, 7));

    Nav(NAV_MINIMIZE);
    QApplication::processEvents();
    EXPECT_TRUE(window_->isMinimized());
    EXPECT_EQ(host_->ShownPageNumber(), 1);
}

TEST_F(HostTest, WorkersStartAndStopOnRequest) {
    PostWizMessage(host_, WM_WIZ_PROBE_LOGIN);
    PostWizMessage(host_, WM_WIZ_PROBE_LOGIN); // a restart joins the previous one first
    // With WM_WIZ_STORAGE_WATCH, lParam 0 starts the storage thread and 1 stops it.
    PostWizMessage(host_, WM_WIZ_STORAGE_WATCH, 0);
    QApplication::processEvents();
    EXPECT_TRUE(host_->ProbeThreadRunning());
    EXPECT_TRUE(host_->StorageThreadRunning());
    PostWizMessage(host_, WM_WIZ_STORAGE_WATCH, 1);
    QApplication::processEvents();
    EXPECT_FALSE(host_->StorageThreadRunning());
}

TEST_F(HostTest, ProbeThatCannotAskReportsBlankAcceptedWithError) {
    // No recorder chosen: nothing can be sent, which the password page treats as "create".
    PostWizMessage(host_, WM_WIZ_PROBE_LOGIN);
    QApplication::processEvents();
    // Polls for about one second at most (100 × 10 ms) until the probe thread reports it has
    // finished.
    for (int i = 0; i < 100 && host_->probeRunning.load(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(host_->probeRunning.load(), 0);
    EXPECT_EQ(host_->probeBlankAccepted.load(), 1);
    EXPECT_EQ(host_->probeBlankRejected.load(), 0);
}

TEST_F(HostTest, MessagesMayBePostedFromAnyThread) {
    // The message is posted from a thread other than the GUI thread, but the host still handles it
    // on the event loop, as the check after processEvents shows.
    std::thread worker([this] { PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 0); });
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 2);
}

// Ends the first pop-up page that opens with `result`.
void AnswerNextPopup(int result) {
    // The 80 ms delay lets ShowPopup open its pop-up first; the timer then fires inside the
    // pop-up's loop and ends it.
    QTimer::singleShot(80, [result] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* popup = qobject_cast<CPopupPage*>(w); popup && popup->isVisible())
                return popup->EndDialog(result);
    });
}

TEST_F(HostTest, OverlayEndsByEachKindsRule) {
    CWizardPage* page = host_->ShownPage();
    const int kinds[] = {POPUP_LED_RED, POPUP_MAC_DISPLAY, POPUP_ERROR, POPUP_NO_DEVICE};
    for (int kind : kinds) {
        for (int answer : {IDOK, IDCANCEL}) {
            AnswerNextPopup(answer);
            // OverlayResult gives the expected result for each kind and answer, so each kind's way
            // of mapping OK and Cancel is checked for both answers.
            EXPECT_EQ(page->ShowPopup(kind), OverlayResult(kind, answer))
                << "kind " << kind << " answered " << answer;
        }
    }
}

TEST_F(HostTest, UnknownKindEndsAtOnceWithCancel) {
    CWizardPage* page = host_->ShownPage();
    // No answer is scheduled here, so a kind that opened a pop-up would block; an unrecognised
    // kind must return IDCANCEL at once.
    for (int kind : {0, 1, 10, 11, 15, 42})
        EXPECT_EQ(page->ShowPopup(kind), IDCANCEL);
}

TEST_F(HostTest, BrokerAnswersWithoutShowingAndFollowUpGoesHome) {
    Nav(NAV_NEXT);
    Nav(NAV_NEXT);
    ASSERT_EQ(host_->ShownPageNumber(), 3);
    // With a preset answer, ShowPopupThenHome returns it without showing anything and records the
    // request, with its kind and params, for the checks below.
    PopupBroker::SetAnswer(POPUP_RESET, {IDOK, {}});
    PopupParams params;
    params.text1 = QStringLiteral("00:11:22:33:44:55");
    EXPECT_EQ(host_->ShownPage()->ShowPopupThenHome(POPUP_RESET, params), IDOK);
    ASSERT_EQ(PopupBroker::Requests().size(), 1u);
    EXPECT_EQ(PopupBroker::Requests()[0].kind, POPUP_RESET);
    EXPECT_EQ(PopupBroker::Requests()[0].params.text1, params.text1);
    // The follow-up navigation is posted, so it takes effect only after events run: OK goes home,
    // while Cancel leaves page 2 in place.
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 1);

    Nav(NAV_NEXT);
    PopupBroker::SetAnswer(POPUP_RESET, {IDCANCEL, {}});
    EXPECT_EQ(host_->ShownPage()->ShowPopupThenHome(POPUP_RESET), IDCANCEL);
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 2);
}

TEST_F(HostTest, NavigationWaitsForAnOpenPopup) {
    // A worker's "next" that arrives while a pop-up runs must not destroy the page under it.
    CWizardPage* page = host_->ShownPage();
    // NEXT arrives at 30 ms while the pop-up is open, and the answer comes at 80 ms. The
    // navigation has to wait until the pop-up ends, so the page under it survives (guard not null)
    // and page 2 shows afterwards.
    QTimer::singleShot(30, [this] { PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 0); });
    AnswerNextPopup(IDOK);
    QPointer<CWizardPage> guard = page;
    EXPECT_EQ(page->ShowPopup(POPUP_LED_RED), IDOK);
    ASSERT_FALSE(guard.isNull());
    QTest::qWait(60);
    EXPECT_EQ(host_->ShownPageNumber(), 2);
}

TEST_F(HostTest, WindowPaintsItsShadowAroundTheHost) {
    // 874 × 654 is the 860 × 640 host plus a 7-pixel band on each side.
    EXPECT_EQ(window_->size(), QSize(874, 654));
    EXPECT_EQ(host_->geometry(), QRect(7, 7, 860, 640));
    const ShadowImage s = ComputeShadow(874, 654);
    const QImage shot = window_->grab().toImage();
    // Outside the host the band is painted as the shadow rule has it, black; the page covers
    // the content.
    for (const QPoint at : {QPoint(0, 300), QPoint(1, 300), QPoint(6, 300), QPoint(400, 0),
                            QPoint(873, 300), QPoint(400, 653), QPoint(3, 3)}) {
        // Alpha must match ComputeShadow at that point, and a red value of 0 shows that the shadow
        // is painted black.
        EXPECT_EQ(qAlpha(shot.pixel(at)), s.at(at.x(), at.y())) << at.x() << "," << at.y();
        EXPECT_EQ(qRed(shot.pixel(at)), 0);
    }
    // The left edge at mid-height has alpha 13, the top-left corner 0, and inside the host the
    // white page covers everything.
    EXPECT_EQ(qAlpha(shot.pixel(0, 300)), 13);
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
    EXPECT_EQ(shot.pixel(400, 300), qRgb(255, 255, 255));
    // Only the fully transparent corners are left out of the window's input shape.
    const QRegion shape = window_->mask();
    EXPECT_TRUE(shape.contains(QPoint(437, 327)));
    EXPECT_TRUE(shape.contains(QPoint(0, 300)));
    EXPECT_TRUE(shape.contains(QPoint(3, 3)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(873, 653)));
    // Exactly the shadowed and the content pixels, row runs merged or not.
    int wrong = 0;
    for (int y = 0; y < 654; ++y)
        for (int x = 0; x < 874; ++x) {
            // Pixels from 10 to 863 across and 10 to 643 down count as content and must be in the
            // shape whatever their shadow value; any other pixel is in the shape exactly when its
            // shadow alpha is above zero.
            const bool content = x >= 10 && y >= 10 && x < 864 && y < 644;
            wrong += shape.contains(QPoint(x, y)) != (s.at(x, y) > 0 || content);
        }
    EXPECT_EQ(wrong, 0);
}
} // namespace
