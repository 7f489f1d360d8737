/*
 * Drives the recorder-selection page. A search on the host's search object runs on a worker
 * thread, which posts its outcome and then an end message back to the page. The page then fills
 * the list, shows the empty notice or nothing, and re-enables its controls. The first search
 * starts from a 500 ms timer and later ones start from Rescan. searching_ stays true from
 * StartSearch until the end message, and a Next pressed in that span is kept in nextPending_ and
 * carried out by SearchEnded. Choosing a recorder stores its address and MAC in the host data and
 * asks the host for a login probe before moving on.
 */
#include "ui/pages/NvrSearchDlg.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/RecorderListing.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/LinkStatic.h"
#include "ui/controls/LoadingStatic.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"
#include "ui/controls/TitleStatic.h"
#include "ui/controls/WrappedText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimerEvent>

namespace {
// Private messages from the search worker to its page.
constexpr int kMsgSearchResult = WM_USER + 200; // wParam: SearchOutcome
// Posted from the worker's finish callback once the result and the pause are over; only then are
// the controls re-enabled.
constexpr int kMsgSearchEnded = WM_USER + 201;

constexpr int kListLeft = 80;
constexpr int kListWidth = 688;
constexpr int kListHeight = 220;
constexpr int kDescriptionTop = 112;
} // namespace

CNvrSearchDlg::CNvrSearchDlg(CInterDialog* host) : CWizardPage(host, 7) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();

    auto* title = new CTitleStatic(this, UiText("nvrsearch_01", "Select your NVR device"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    const QString description = UiText(
        "nvrsearch_02",
        "Select your NVR from the list, then click <br>\"Next\"</br>. If you have multiple NVRs, "
        "you can identify them by the MAC ID printed on the label on the bottom of the device.");
    auto* text = new CBaseStatic2(this, description);
    text->SetFontSize(14);
    text->SetTextColour(ControlStyle::kTextGrey);
    text->SetFarEast(farEast);
    text->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The list sits below however many lines the description takes in this language.
    const auto shown = CBaseStatic2::Resolve(description);
    std::vector<WrappedText::Bold> bold;
    for (const auto& [start, length] : shown.bold)
        bold.push_back({start, length});
    const WrappedText wrapped(shown.text, text->TextFont(), kListWidth, Qt::AlignHCenter, bold);
    const int descriptionHeight = static_cast<int>(std::ceil(wrapped.Height()));
    text->setGeometry(kListLeft, kDescriptionTop, kListWidth, descriptionHeight + 4);

    // With a description 42 high, Rescan sits at 112 + 42 + 14 = 168 and the list at 168 + 30 + 10
    // = 208, so a longer translation pushes both down.
    const int rescanTop = kDescriptionTop + descriptionHeight + 14;
    const int listTop = rescanTop + 30 + 10;

    rescan_ = AddRescanButton(IDC_RESCAN, kListLeft + kListWidth, rescanTop);

    list_ = new CNvrListCtrl(this);
    list_->setGeometry(kListLeft, listTop, kListWidth, kListHeight);

    // The list's body below its header, narrowed by 14 on the right. The notice and the loading
    // animation are placed inside it.
    const QRect listBody(kListLeft, listTop + CNvrListCtrl::kHeaderHeight, kListWidth - 14,
                         kListHeight - CNvrListCtrl::kHeaderHeight);
    notice_ = new CAmbelStatic(this, UiText("No device found!", "No device found!"));
    notice_->SetTextColour(ControlStyle::kThemeBlue);
    notice_->SetFontSize(14);
    notice_->SetFarEast(farEast);
    notice_->SetAlignment(Qt::AlignCenter);
    notice_->setGeometry(listBody.x(), listBody.y() + 40, listBody.width(), 30);
    notice_->hide();

    loading_ = new CLoadingStatic(this, UiText("Searching device", "Searching device"));
    loading_->setGeometry(listBody.x(), listBody.y() + 30, listBody.width(), 90);
    loading_->hide();

    link_ = new CLinkStatic(this, POPUP_NO_DEVICE,
                            UiText("nvrsearch_06", "Can not find your NVR"), IDB_ICON_LINK);
    link_->SetTextColour(ControlStyle::kTextGrey);
    link_->SetFontSize(14);
    link_->SetFarEast(farEast);
    link_->setGeometry(kListLeft, listTop + kListHeight + 12, 400, 24);

    back_ = AddBackButton();
    next_ = AddNextButton();
    // Both as wide as the wider caption, either side of the page centre.
    const int navWidth = std::max(back_->width(), next_->width());
    // Next starts at x 448 and Back ends at x 409, both navWidth wide. With 118-wide buttons, Back
    // spans 292–409.
    next_->setGeometry(448, next_->y(), navWidth, next_->height());
    back_->setGeometry(410 - navWidth, back_->y(), navWidth, back_->height());
    next_->setEnabled(false);
    AddVersionLabel();
    AddTitleButtons();
    // The close button is found among the children by its control id. If none matches, close_
    // stays null, which SetBusy checks.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* b = qobject_cast<CAmbelButton*>(w); b && b->ControlId() == IDC_CLOSE)
            close_ = b;
    SetInitialFocus(list_);

    firstSearchTimer_ = startTimer(500);
}

// Stops the worker, whose job and finish callback both post to this page.
CNvrSearchDlg::~CNvrSearchDlg() { worker_.Stop(); }

void CNvrSearchDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() != firstSearchTimer_)
        return CWizardPage::timerEvent(e);
    killTimer(firstSearchTimer_);
    firstSearchTimer_ = 0;
    // autoStartDone_ keeps the timed first search from running more than once.
    if (!autoStartDone_) {
        autoStartDone_ = true;
        StartSearch();
    }
}

void CNvrSearchDlg::SetBusy(bool busy) {
    if (close_)
        close_->setEnabled(!busy);
    rescan_->setEnabled(!busy);
    back_->setEnabled(!busy);
    // While busy, Next stays off. Leaving busy does not turn it back on; callers do that
    // themselves from the checked row.
    if (busy) {
        next_->setEnabled(false);
        loading_->show();
        loading_->StartTimer(200);
    } else {
        loading_->StopTimer();
        loading_->hide();
    }
}

void CNvrSearchDlg::StartSearch() {
    // A Rescan before the first tick cancels the timer, so the automatic search cannot start a
    // second run.
    if (firstSearchTimer_) {
        killTimer(firstSearchTimer_);
        firstSearchTimer_ = 0;
    }
    list_->Clear();
    notice_->hide();
    searching_ = true;
    // A Next kept from an earlier search is dropped.
    nextPending_ = false;
    SetBusy(true);
    // The host's search outlives the page; the job only polls it and posts to the page.
    worker_.Start(
        [this, search = &Host()->Search()](std::stop_token stop) {
            const SearchOutcome outcome = RunRecorderSearch(*search, stop);
            // A stopped search posts no result, so the rows of an abandoned search are never
            // shown.
            if (!stop.stop_requested())
                PostWizMessage(this, kMsgSearchResult, static_cast<qintptr>(outcome));
            // The page stays in its searching look for a moment after the rows appear.
            SleepUnlessStopped(stop, std::chrono::milliseconds(500));
        },
        [this] { PostWizMessage(this, kMsgSearchEnded); });
}

void CNvrSearchDlg::ShowResults(int outcome) {
    loading_->hide();
    // For example, a non-Done outcome leaves the list that StartSearch cleared and the notice
    // hidden.
    if (static_cast<SearchOutcome>(outcome) != SearchOutcome::Done)
        return; // neither rows nor the notice: the search did not complete
    for (const RecorderRow& row : ListRecorders(Host()->Search()))
        list_->AddRow(row);
    if (list_->RowCount() == 0) {
        notice_->show();
        return;
    }
    // The first recorder that may be chosen; rows of conflicting or local addresses are not.
    for (int i = 0; i < list_->RowCount() && list_->CheckedRow() < 0; ++i)
        list_->CheckRow(i);
    next_->setEnabled(list_->CheckedRow() >= 0);
}

void CNvrSearchDlg::SearchEnded() {
    if (worker_.Running())
        return; // from a search that a newer one replaced
    worker_.Join(); // it posted this as its last act
    SetBusy(false);
    next_->setEnabled(list_->CheckedRow() >= 0);
    list_->update();
    searching_ = false;
    // A Next pressed during the linger is replayed now that searching_ is false, so GoNext goes
    // ahead instead of deferring again.
    if (nextPending_) {
        nextPending_ = false;
        GoNext();
    }
}

PopupParams CNvrSearchDlg::MacParams() const {
    const int row = list_->CheckedRow();
    PopupParams params;
    // With no checked row, an empty MAC is passed to MacForLabel.
    params.text1 = QString::fromStdString(MacForLabel(row >= 0 ? list_->Row(row).mac : ""));
    return params;
}

bool CNvrSearchDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    switch (message) {
    case kMsgSearchResult:
        ShowResults(static_cast<int>(wParam));
        return true;
    case kMsgSearchEnded:
        SearchEnded();
        return true;
    case WM_LIST_ROW_CHECKED:
        // A row the person checks enables Next only outside a search. During a search, SearchEnded
        // enables Next afterwards from the checked row.
        next_->setEnabled(!searching_);
        return true;
    case WM_WIZ_POPUP:
        ShowPopup(static_cast<int>(wParam), MacParams());
        return true;
    default:
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    }
}

void CNvrSearchDlg::GoNext() {
    // Next is enabled as soon as the rows are shown, while the search still lingers for a
    // moment: a press then is kept for when it ends instead of being lost.
    if (searching_) {
        // The press is kept only when Next was enabled and a row was checked; a press while Next
        // was off is dropped.
        nextPending_ = next_->isEnabled() && list_->CheckedRow() >= 0;
        return;
    }
    const int row = list_->CheckedRow();
    if (row < 0)
        return;
    CWizardData& data = Host()->Data();
    data.nvrAddress = list_->Row(row).address;
    data.nvrMac = list_->Row(row).mac;
    data.userName = "admin";
    // The worker is stopped before leaving, and the probe request is posted ahead of the
    // navigation.
    worker_.Stop();
    PostToHost(WM_WIZ_PROBE_LOGIN);
    PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
}

void CNvrSearchDlg::OnControl(int id) {
    switch (id) {
    case IDC_RESCAN:
        // Rescan is ignored while a search is running.
        if (!searching_)
            StartSearch();
        return;
    case IDC_NEXT:
        GoNext();
        return;
    case IDC_BACK:
        worker_.Stop();
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK);
        return;
    case IDC_CLOSE:
        // The loading animation's timer is stopped before the base class handles the close.
        loading_->StopTimer();
        CWizardPage::OnControl(id);
        return;
    default:
        CWizardPage::OnControl(id);
    }
}
