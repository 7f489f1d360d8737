// The pages of the fault matrix driven as a person would: reach the page with what the earlier
// pages leave behind, do the one thing the row names, and watch what the page shows until the
// expected text comes or the bound passes. Error pop-ups are really shown and closed with their
// Close button; the format confirmation is answered through the broker.
#include "FaultScenario.h"

#include "GuiTestSupport.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/Preview.h"
#include "ui/controls/ResourceIds.h"
#include "ui/pages/CameraPwd2Page.h"
#include "ui/pages/CameraPwdPage.h"
#include "ui/pages/AlarmDisplayPage.h"
#include "ui/pages/CameraRemovePage.h"
#include "ui/pages/CameraSearchDlg.h"
#include "ui/pages/ErrorPage.h"
#include "ui/pages/HddFormatDlg.h"
#include "ui/pages/HddFormatRaidDlg.h"
#include "ui/pages/MyquenorServiceDlg.h"
#include "ui/pages/NvrPwdDlg.h"
#include "ui/pages/NvrSearchDlg.h"
#include "ui/pages/NvrTimeZoneDlg.h"
#include "ui/pages/PreviewPage.h"
#include "ui/pages/SummaryDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

const std::string kRecorder = "10.77.0.10";

template <typename Done> bool WaitUntil(Done done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A visible button of `w` (or its children) with `id`; icon buttons (the close cross) last.
CAmbelButton* ButtonWithId(QWidget* w, int id) {
    CAmbelButton* cross = nullptr;
    for (auto* b : w->findChildren<CAmbelButton*>()) {
        if (b->ControlId() != id || !b->isVisible())
            continue;
        if (b->inherits("CIconButton"))
            cross = b;
        else
            return b;
    }
    return cross;
}

// Every error pop-up that appears: its message kept, then closed with its Close button.
class ErrorPopups {
public:
    ErrorPopups() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    const std::vector<QString>& Messages() const { return messages_; }
    const std::vector<QString>& Details() const { return details_; }
    bool AllClosed() const { return FindVisible<CErrorPage>() == nullptr; }

private:
    void Poll() {
        CErrorPage* page = FindVisible<CErrorPage>();
        if (!page || page == last_)
            return;
        last_ = page;
        messages_.push_back(page->Message());
        details_.push_back(page->Details());
        if (CAmbelButton* close = ButtonWithId(page, IDOK))
            QTest::mouseClick(close, Qt::LeftButton);
    }
    QTimer timer_;
    QPointer<CErrorPage> last_;
    std::vector<QString> messages_;
    std::vector<QString> details_;
};

class Driver {
public:
    Driver(const FaultScenario& s, FaultStage& stage, FaultOutcome& out)
        : s_(s), window_(stage.window), host_(stage.host), out_(out) {}

    void Run() {
        const std::string& page = s_.page;
        if (page == "search")
            Search();
        else if (page == "password")
            Password();
        else if (page == "timezone")
            TimeZone();
        else if (page == "disks")
            Disks();
        else if (page == "cameras")
            Cameras();
        else if (page == "cloud")
            Cloud();
        else
            Fail("no driver for page " + page);
        if (out_.failures.empty() && s_.row.contains("details"))
            CheckDetails(s_.row.value("details", std::string()));
        if (out_.failures.empty() && s_.row.value("buttons", true))
            CheckBackStillWorks();
        if (!popups_.AllClosed())
            Fail("an error pop-up stayed open after its Close button");
    }

private:
    void Fail(const std::string& why) { out_.failures.push_back(why); }
    std::string Opt(const char* key, const std::string& fallback = {}) const {
        return s_.row.value(key, fallback);
    }
    int Bound() const { return static_cast<int>(s_.bound * 1000); }
    template <typename T> T* Shown() { return qobject_cast<T*>(host_->ShownPage()); }

    // Watches `what` until it gives the expected text or the bound (from `start`) passes; the
    // last error pop-up wins over what the page shows, as it sits in front of it.
    void Observe(Clock::time_point start, const std::function<std::string()>& what) {
        for (;;) {
            std::string seen = popups_.Messages().empty()
                                   ? what()
                                   : "pop-up: " + popups_.Messages().back().toStdString();
            out_.seen = seen;
            out_.seconds = Since(start);
            // A row may expect more after this (", finished"): its first part is enough here.
            if (seen == s_.expect || s_.expect.rfind(seen + ", ", 0) == 0 ||
                out_.seconds > s_.bound)
                return;
            QTest::qWait(20);
        }
    }
    std::string PageOr(int number, const std::string& otherwise) const {
        const int shown = host_->ShownPageNumber();
        return shown != number ? "page " + std::to_string(shown) : otherwise;
    }

    // The raw answer travels behind the sentence: in the last error pop-up's Details, or (cloud
    // refusals) behind the cloud page's own Details link.
    void CheckDetails(const std::string& expected) {
        std::string got = "no details";
        if (!popups_.Details().empty())
            got = popups_.Details().back().toStdString();
        else if (auto* cloud = Shown<CMyquenorServiceDlg>())
            got = cloud->ErrorDetails().toStdString();
        if (got != expected)
            Fail("details: expected \"" + expected + "\", got \"" + got + "\"");
    }

    // The person's way back: the shown page's Back button moves to another page. The summary
    // has no Back; its FINISH must end the wizard instead.
    void CheckBackStillWorks() {
        QTest::qWait(50);
        if (host_->Ended())
            return Fail("the wizard ended");
        const int before = host_->ShownPageNumber();
        if (before == 14)
            return Finish(false);
        CAmbelButton* back = ButtonWithId(host_->ShownPage(), IDC_BACK);
        if (!back || !back->isEnabled()) {
            Fail("no working Back button on page " + std::to_string(before));
            return;
        }
        QTest::mouseClick(back, Qt::LeftButton);
        if (!WaitUntil([&] { return host_->ShownPageNumber() != before; }, 10000))
            Fail("Back did nothing on page " + std::to_string(before));
    }

    // Page 1 to `n` with what the selection and password pages would have left.
    bool GoTo(int n, bool watchStorage) {
        CWizardData& data = host_->Data();
        data.nvrAddress = kRecorder;
        data.nvrMac = "00:1b:fe:88:00:10";
        data.userName = "admin";
        data.adminPassword = "Secret12";
        if (watchStorage)
            PostWizMessage(host_, WM_WIZ_STORAGE_WATCH, 0);
        PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, n - 2);
        if (WaitUntil([&] { return host_->ShownPageNumber() == n; }, 5000))
            return true;
        Fail("page " + std::to_string(n) + " not reached");
        return false;
    }

    // --- selection page: what the search lists -------------------------------------------
    CNvrSearchDlg* OpenSelection() {
        for (int i = 1; i < 7; ++i)
            PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT);
        if (!WaitUntil([&] { return host_->ShownPageNumber() == 7; }, 5000)) {
            Fail("selection page not reached");
            return nullptr;
        }
        auto* page = Shown<CNvrSearchDlg>();
        if (!WaitUntil([&] { return page->Searching(); }, 3000))
            Fail("the search did not start");
        return page;
    }
    int RowsOf(CNvrListCtrl* list) const {
        int n = 0;
        for (int i = 0; i < list->RowCount(); ++i)
            n += list->Row(i).address == kRecorder ? 1 : 0;
        return n;
    }
    void Search() {
        const auto start = Clock::now();
        CNvrSearchDlg* page = OpenSelection();
        if (!page)
            return;
        Observe(start, [&]() -> std::string {
            if (page->Searching())
                return "searching";
            if (const int n = RowsOf(page->List()))
                return "listed " + std::to_string(n);
            return page->Notice()->isVisible() ? "notice: " + page->Notice()->Text().toStdString()
                                               : "nothing listed, no notice";
        });
        // Rescan still searches again.
        QTest::mouseClick(page->RescanButton(), Qt::LeftButton);
        if (!WaitUntil([&] { return page->Searching(); }, 3000) ||
            !WaitUntil([&] { return !page->Searching(); }, 10000))
            Fail("Rescan did not search again");
    }

    // --- password page: the mode probe, then setting or entering the password ---------------
    void Password() {
        CNvrSearchDlg* search = OpenSelection();
        if (!search || !WaitUntil([&] { return !search->Searching(); }, 10000))
            return Fail("the search did not end");
        CNvrListCtrl* list = search->List();
        int row = -1;
        for (int i = 0; i < list->RowCount() && row < 0; ++i)
            if (list->Row(i).address == kRecorder)
                row = i;
        if (row < 0)
            return Fail("the recorder was not listed");
        QTest::mouseClick(list, Qt::LeftButton, {}, list->RadioRect(row).center());
        auto start = Clock::now();
        QTest::mouseClick(search->NextButton(), Qt::LeftButton);
        if (!WaitUntil([&] { return host_->ShownPageNumber() == 8; }, 5000))
            return Fail("password page not reached");
        auto* page = Shown<CNvrPwdDlg>();
        auto mode = [&]() -> std::string {
            if (!page->ModeDecided())
                return "deciding";
            return page->EnterExisting() ? "mode enter" : "mode create";
        };
        if (Opt("step") == "mode")
            return Observe(start, mode);
        if (!WaitUntil([&] { return page->ModeDecided(); }, 15000))
            return Fail("the page never decided its mode");
        const QString password = QString::fromStdString(Opt("password", "Garden42"));
        page->PasswordField()->setText(password);
        if (page->ConfirmField()->isVisible())
            page->ConfirmField()->setText(password);
        start = Clock::now();
        QTest::keyClick(page->PasswordField(), Qt::Key_Return); // returns after the exchange
        Observe(start, [&] {
            if (host_->ShownPageNumber() != 8) // the page is gone: read nothing of it
                return PageOr(8, {});
            return page->ErrorText().isEmpty() ? std::string("no message")
                                               : "error: " + page->ErrorText().toStdString();
        });
    }

    // --- time zone page: loading the list, saving a zone ------------------------------------
    void TimeZone() {
        auto start = Clock::now();
        if (!GoTo(9, false))
            return;
        auto* page = Shown<CNvrTimeZoneDlg>();
        auto loaded = [&]() -> std::string {
            if (!page->Loaded())
                return "loading";
            return page->ZoneBox()->Count() > 30 ? "loaded" : "loaded a short list";
        };
        if (Opt("step") == "load")
            return Observe(start, loaded);
        if (!WaitUntil([&] { return page->Loaded(); }, 15000) || loaded() != "loaded")
            return Fail("the zone list did not load");
        PostWizMessage(page->ZoneBox(), WM_COMBO_SELECTED, 4);
        if (!WaitUntil([&] { return page->ZoneNumber() == 5; }, 3000))
            return Fail("the zone was not chosen");
        start = Clock::now();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton); // returns after the exchange
        Observe(start, [&] {
            if (host_->ShownPageNumber() != 9)
                return PageOr(9, {});
            return page->ErrorText().isEmpty() ? std::string("no message")
                                               : "error: " + page->ErrorText().toStdString();
        });
    }

    // --- disk and RAID pages: what the watcher shows, a format run ---------------------------
    static std::string BayPicture(int id) {
        switch (id) {
        case IDB_BAYS_NONE: return "bays none";
        case IDB_BAYS_HD1: return "bays hd1";
        case IDB_BAYS_HD2: return "bays hd2";
        case IDB_BAYS_BOTH: return "bays both";
        default: return "bays unknown";
        }
    }
    void Disks() {
        auto start = Clock::now();
        if (!GoTo(10, true))
            return;
        auto* page = Shown<CHddFormatDlg>();
        auto bays = [&] { return BayPicture(page->Bays()->ImageId()); };
        if (Opt("step") == "watch")
            return Observe(start, bays);
        const std::string wanted = Opt("bays", "bays both");
        if (!WaitUntil([&] { return bays() == wanted; }, 15000))
            return Fail("the drives were not shown (" + bays() + ")");
        if (Opt("step") == "double-next")
            return DoubleNextIntoRaidPage(page);
        if (Opt("step") == "close-under-popup")
            return CloseUnderPopup(page);
        PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}});
        start = Clock::now();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton); // a single drive formats here
        if (Opt("step") == "raid") {
            if (!WaitUntil([&] { return host_->ShownPageNumber() == 11; }, 5000))
                return Fail("RAID page not reached");
            auto* raid = Shown<CHddFormatRaidDlg>();
            if (!WaitUntil([&] { return raid->Radio(RaidChoice::Mirror)->isEnabled(); }, 5000))
                return Fail("RAID 1 not offered");
            QTest::mouseClick(raid->Radio(RaidChoice::Mirror), Qt::LeftButton);
            if (!WaitUntil([&] { return raid->Choice() == RaidChoice::Mirror; }, 3000))
                return Fail("RAID 1 not chosen");
            start = Clock::now();
            if (!Opt("close").empty())
                return CloseDuringFormat(raid, start);
            QTest::mouseClick(raid->NextButton(), Qt::LeftButton); // returns after the run
            if (Opt("retry") == "yes") {
                // The person tries again after whatever the first run said.
                QTest::qWait(500);
                if (host_->ShownPageNumber() == 11)
                    QTest::mouseClick(raid->NextButton(), Qt::LeftButton);
                WaitUntil([&] { return host_->ShownPageNumber() != 11; }, Bound());
                out_.seconds = Since(start);
                out_.seen = PageOr(11, "no message");
                return;
            }
            return Observe(start, [&] { return PageOr(11, "no message"); });
        }
        Observe(start, [&] { return PageOr(10, "no message"); });
    }

    // Two presses at one spot, the second a moment after the first changed the page: what a
    // double-click does. The second press goes to whatever is under that spot by then.
    void DoubleClick(QWidget* w, std::optional<QPoint> at = {}) {
        const QPoint inside = at.value_or(w->rect().center());
        const QPoint global = w->mapToGlobal(inside);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, inside);
        QTest::qWait(80); // the page changes on its own turn of the loop
        QWidget* under = host_->childAt(host_->mapFromGlobal(global));
        if (!under)
            return;
        const QPoint local = under->mapFromGlobal(global);
        QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, local);
        QPointer<QWidget> target(under);
        if (target) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(local), QPointF(global),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &dbl);
        }
        if (target)
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
    }

    static int Asked(int kind) {
        int n = 0;
        for (const auto& r : PopupBroker::Requests())
            n += r.kind == kind ? 1 : 0;
        return n;
    }

    // Page 10 with both drives: a double-click on Next shows the RAID page and nothing more.
    void DoubleNextIntoRaidPage(CHddFormatDlg* page) {
        PopupBroker::SetAnswer(POPUP_ALARM, {IDCANCEL, {}});
        const auto start = Clock::now();
        DoubleClick(page->NextButton());
        QTest::qWait(400);
        out_.seconds = Since(start);
        out_.seen = PageOr(10, "still page 10") +
                    (Asked(POPUP_ALARM) ? ", format warning asked" : ", no warning");
    }

    // The window is closed (as the window manager does) while the RAID format runs. The
    // broker answers the question as the row says; whether it was asked is part of the seen.
    void CloseDuringFormat(CHddFormatRaidDlg* raid, Clock::time_point start) {
        const bool keep = Opt("close") == "keep";
        PopupBroker::SetAnswer(POPUP_CLOSE_WHILE_WORKING, {keep ? IDCANCEL : IDOK, {}});
        // Closed once the recorder has taken the format command.
        QTimer closer;
        closer.setInterval(50);
        QPointer<CHddFormatRaidDlg> watched(raid);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // (A recorder whose run does not say so is closed on a clock instead.)
            if (watched && (watched->Progress().underWay.load() || Since(start) > 2.0)) {
                closer.stop();
                window_->close();
            }
        });
        closer.start();
        QTest::mouseClick(raid->NextButton(), Qt::LeftButton); // returns after the run
        auto ended = [&] { return host_->Ended() && !window_->isVisible(); };
        WaitUntil([&] { return ended() || host_->ShownPageNumber() != 11; }, Bound());
        out_.seconds = Since(start);
        out_.seen = std::string(Asked(POPUP_CLOSE_WHILE_WORKING) ? "asked, " : "not asked, ") +
                    (ended() ? "ended" : PageOr(11, "no message"));
    }

    // The close button pressed through the accessibility interface while the format warning
    // is open: the wizard closes then, not later when the warning is closed.
    void CloseUnderPopup(CHddFormatDlg* page) {
        PopupBroker::ClearAnswers();
        QPointer<QWidget> close(ButtonWithId(page, IDC_CLOSE));
        if (!close)
            return Fail("no close button");
        const auto start = Clock::now();
        bool endedWhileOpen = false;
        QTimer::singleShot(500, host_, [close] {
            QAccessibleInterface* a = close ? QAccessible::queryAccessibleInterface(close) : nullptr;
            if (a && a->actionInterface())
                a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        // Later the person closes the warning with CANCEL, if it is still there.
        QTimer::singleShot(1500, host_, [this, &endedWhileOpen] {
            endedWhileOpen = host_->Ended();
            if (auto* alarm = FindVisible<CAlarmDisplayPage>())
                if (CAmbelButton* cancel = alarm->CancelButton())
                    QTest::mouseClick(cancel, Qt::LeftButton);
        });
        // Only HD1 plugged: Next opens the warning itself.
        QTest::mouseClick(page->NextButton(), Qt::LeftButton);
        WaitUntil([&] { return Since(start) > 1.8; }, 3000);
        out_.seconds = Since(start);
        out_.seen = endedWhileOpen   ? "closed at once"
                    : host_->Ended() ? "closed after the pop-up"
                                     : "not closed";
    }

    // --- camera page: the list, a camera's password, the preview, Next -----------------------
    static int RowOf(CCamListCtrl* list, const std::string& address) {
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->RowAt(i).address.toStdString() == address)
                return i;
        return -1;
    }
    // Ticks the camera at `address`, answering its password pop-up with `password`; what the
    // pop-up or the row showed, and when.
    std::string Tick(CCamListCtrl* list, const std::string& address, const QString& password,
                     Clock::time_point* applied) {
        const int row = RowOf(list, address);
        if (row < 0)
            return "camera " + address + " not listed";
        std::string seen = "no pop-up";
        bool handled = false;
        WhenShown<CCameraPwdPage>([&](CCameraPwdPage* popup) {
            popup->PasswordBox()->setText(password);
            if (auto* create = qobject_cast<CCameraPwd2Page*>(popup))
                create->ConfirmBox()->setText(password);
            *applied = Clock::now();
            QTest::mouseClick(popup->ApplyButton(), Qt::LeftButton);
            QPointer<CCameraPwdPage> open = popup;
            // An impatient person presses Apply again (and Enter) while the camera is asked.
            if (s_.row.value("twice", false)) {
                QTest::qWait(200);
                if (open && open->ApplyButton()->isEnabled())
                    Fail("Apply stays enabled while the camera is checked");
                QTest::mouseClick(open->ApplyButton(), Qt::LeftButton);
                QTest::keyClick(open->PasswordBox(), Qt::Key_Return);
            }
            WaitUntil([&] { return !open || !open->isVisible() || !open->ErrorText().isEmpty(); },
                      Bound() + 2000);
            if (open && open->isVisible()) {
                seen = open->ErrorText().isEmpty() ? "pop-up open, no message"
                                                   : "pop-up: " + open->ErrorText().toStdString();
                if (CAmbelButton* close = ButtonWithId(open, IDCANCEL))
                    QTest::mouseClick(close, Qt::LeftButton);
                if (!WaitUntil([&] { return !open || !open->isVisible(); }, 3000))
                    Fail("the password pop-up did not close");
            }
            handled = true;
        });
        list->ClickBox(row);
        // The pop-up may open from a posted message: the callback above uses this frame, so
        // wait for it to end (or for WhenShown to have given up, after two seconds).
        WaitUntil([&] { return handled; }, Bound() + 10000);
        if (!handled)
            WaitUntil([] { return false; }, 2500);
        if (seen == "no pop-up" || seen.rfind("pop-up open", 0) == 0)
            if (list->RowAt(row).checked)
                seen = "ticked";
        return seen;
    }
    void Cameras() {
        // The discovery-protocol camera is reached through the adapter the search saw it on.
        if (host_->Search().StartSearch() != 1 ||
            !WaitUntil([&] { return host_->Search().State() == 2; }, 10000))
            return Fail("the recorder search did not run");
        auto start = Clock::now();
        if (!GoTo(12, false))
            return;
        auto* page = Shown<CCameraSearchDlg>();
        CCamListCtrl* list = page->List();
        auto listed = [&]() -> std::string {
            if (page->Scanning())
                return "scanning";
            if (list->RowCount() > 0)
                return "listed " + std::to_string(list->RowCount());
            return page->Notice()->isVisible() ? "notice: " + page->Notice()->Text().toStdString()
                                               : "nothing listed, no notice";
        };
        const std::string step = Opt("step");
        if (step == "scan")
            return Observe(start, listed);
        if (!WaitUntil([&] { return !page->Scanning() && list->RowCount() > 0; }, 20000))
            return Fail("the cameras were not listed (" + listed() + ")");
        const std::string camera = Opt("camera", "10.77.0.22");
        const QString password = QString::fromStdString(Opt("password", "porch22"));
        if (step == "password") {
            out_.seen = Tick(list, camera, password, &start);
            out_.seconds = Since(start);
            return;
        }
        if (const std::string ticked = Tick(list, camera, password, &start); ticked != "ticked")
            return Fail("could not tick " + camera + ": " + ticked);
        if (step == "preview")
            return Preview(list, camera);
        // Cameras the person unticks (the recorder's own among them), and how they answer the
        // question that names what would be removed.
        for (const std::string& address : s_.row.value("untick", std::vector<std::string>{}))
            if (const int row = RowOf(list, address); row >= 0 && list->RowAt(row).checked)
                list->ClickBox(row);
        std::string asked;
        WhenShown<CCameraRemovePage>([&](CCameraRemovePage* question) {
            asked = question->Names().toStdString();
            QTest::mouseClick(s_.row.value("remove", false) ? question->RemoveButton()
                                                            : question->KeepButton(),
                              Qt::LeftButton);
        });
        start = Clock::now();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton); // returns after both panels
        auto seen = [&] {
            const std::string now = PageOr(12, "no message");
            return asked.empty() ? now : "asked: " + asked + "; " + now;
        };
        Observe(start, seen);
        if (Opt("then") != "back-next" || host_->ShownPageNumber() != 13)
            return;
        // Back to the cameras and on again: what was added must still be ticked, and Next must
        // leave the recorder as it is.
        QTest::mouseClick(ButtonWithId(host_->ShownPage(), IDC_BACK), Qt::LeftButton);
        if (!WaitUntil([&] { return host_->ShownPageNumber() == 12; }, 5000))
            return Fail("Back from page 13 did not reach the cameras");
        page = Shown<CCameraSearchDlg>();
        list = page->List();
        if (!WaitUntil([&] { return !page->Scanning() && list->RowCount() > 0; }, 20000))
            return Fail("the cameras were not listed again");
        std::string ticks;
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->RowAt(i).checked)
                ticks += (ticks.empty() ? "" : " ") + list->RowAt(i).address.toStdString();
        start = Clock::now();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton);
        Observe(start, [&] { return "ticked " + ticks + "; " + PageOr(12, "no message"); });
    }
    void Preview(CCamListCtrl* list, const std::string& camera) {
        auto start = Clock::now();
        double closing = -1;
        WhenShown<CPreviewPage>([&](CPreviewPage* preview) {
            Observe(start, [&] {
                const int frames = preview->Preview()->Frames();
                return frames > 0 ? std::string("pictures") : std::string("no picture");
            });
            const auto escape = Clock::now();
            QPointer<CPreviewPage> open = preview;
            QTest::keyClick(preview, Qt::Key_Escape);
            WaitUntil([&] { return !open || !open->isVisible(); }, 5000);
            closing = Since(escape);
        });
        list->ClickPreview(RowOf(list, camera));
        WaitUntil([&] { return closing >= 0; }, Bound() + 10000); // the callback uses this frame
        if (closing < 0)
            Fail("the preview did not open");
        else if (closing > 3)
            Fail("the preview took " + std::to_string(closing) + " s to close");
    }

    // --- cloud page and summary --------------------------------------------------------------
    void Cloud() {
        HostCloudValues& cloud = host_->Cloud();
        cloud.access = "1";
        cloud.status = "0";
        cloud.portalHost = "cloud.myquenor.test";
        cloud.deviceNumber = "Q880X0010";
        cloud.fingerprint = "dfp0010";
        cloud.localLink = "http://" + kRecorder + "/";
        if (!GoTo(13, false))
            return;
        auto* page = Shown<CMyquenorServiceDlg>();
        CloudTiming quick;
        quick.settle = std::chrono::milliseconds(50);
        page->SetTiming(quick);
        if (Opt("step") == "double-next-no-cloud") {
            // No cloud service, then a double-click on Next: the summary, and nothing more.
            page->ChooseMode(3);
            QTest::qWait(500);
            const auto start = Clock::now();
            // Near the button's top edge, where people's clicks land too.
            DoubleClick(page->NextButton(), QPoint(page->NextButton()->width() / 2, 6));
            QTest::qWait(400);
            out_.seconds = Since(start);
            out_.seen = host_->Ended() ? "ended" : PageOr(13, "still page 13");
            return;
        }
        const bool signUp = Opt("step") == "signup";
        page->ChooseMode(signUp ? 2 : 1);
        page->EmailField()->setText(QString::fromStdString(Opt("email", "known@example.com")));
        const QString password = QString::fromStdString(Opt("password", "Known&Pass1"));
        page->PasswordField()->setText(password);
        if (signUp) {
            page->ConfirmField()->setText(password);
            page->FirstNameField()->setText("Zoë");
            page->LastNameField()->setText("Ng");
            QTest::mouseClick(page->TermsBox(), Qt::LeftButton);
            // The tick reaches the page as a posted message; Next stays off until then.
            if (!WaitUntil([&] { return page->NextButton()->isEnabled(); }, 3000))
                return Fail("ticking the terms did not enable Next");
        }
        if (Opt("then") == "back-next") {
            // Back to the cameras and forward again: the form must be as it was left.
            QTest::mouseClick(ButtonWithId(page, IDC_BACK), Qt::LeftButton);
            if (!WaitUntil([&] { return host_->ShownPageNumber() == 12; }, 5000))
                return Fail("Back from page 13 did not leave it");
            PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT);
            if (!WaitUntil([&] { return host_->ShownPageNumber() == 13; }, 5000))
                return Fail("page 13 not reached again");
            page = Shown<CMyquenorServiceDlg>();
            page->SetTiming(quick);
        }
        auto start = Clock::now();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton); // returns after the sequence
        Observe(start, [&] {
            if (host_->ShownPageNumber() != 13)
                return PageOr(13, {});
            return page->ErrorText().isEmpty() ? std::string("no message")
                                               : "error: " + page->ErrorText().toStdString();
        });
        if (Opt("then") == "finish" && host_->ShownPageNumber() == 14)
            Finish(true);
    }
    // The summary's FINISH ends the wizard; `said` adds that to what was seen.
    void Finish(bool said) {
        auto* summary = Shown<CSummaryDlg>();
        QSignalSpy done(host_, &CInterDialog::finished);
        QTest::mouseClick(summary->FinishButton(), Qt::LeftButton);
        if (!WaitUntil([&] { return done.count() == 1; }, 5000))
            Fail("FINISH did not end the wizard");
        else if (said)
            out_.seen += ", finished";
    }

    const FaultScenario& s_;
    QWidget* window_;
    CInterDialog* host_;
    FaultOutcome& out_;
    ErrorPopups popups_;
};
} // namespace

nlohmann::json SimState() {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    return nlohmann::json::parse(in, nullptr, true, true);
}

void RunPageDriver(const FaultScenario& s, FaultStage& stage, FaultOutcome& out) {
    Driver(s, stage, out).Run();
}
