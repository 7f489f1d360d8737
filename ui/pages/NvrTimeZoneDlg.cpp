/*
 * Builds the time-zone page, fills its combo box from the recorder's list once the page is up, and
 * saves the chosen zone on Next. The constructor starts a 50 ms timer, and its first tick calls
 * Load. Load and OnNext each run their job behind the waiting panel with a copy of login_, and set
 * busy_ around it so that Back, Next and a second Load do nothing meanwhile. Failures are not
 * shown in place: they post kMsgExchangeFailed to the page itself, and OnWizMessage then opens the
 * error pop-up. zoneNumber_ is 1-based, set by Load and by WM_COMBO_SELECTED, and -1 means no
 * choice.
 */
#include "ui/pages/NvrTimeZoneDlg.h"

#include "core/lang/LanguageTables.h"
#include "core/setup/TimeZoneJob.h"
#include "core/setup/TimeZoneList.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/FailureText.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ErrorStatic.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/RunBehindWaitingPanel.h"
#include "ui/controls/TitleStatic.h"

#include <QTimerEvent>

namespace {
// Asked for by the page itself once a job has come back, so the pop-up runs from the page's
// own message handling rather than inside the code that ran the waiting panel.
constexpr int kMsgExchangeFailed = WM_USER + 210;

// 12 s, also for writing.
constexpr int kWaitTicks = static_cast<int>(bounds::kZoneList / bounds::kTick);
// Shared left edge of the combo box and the error line; the label is sized to end 14 px before it.
constexpr int kFieldLeft = 250;
constexpr int kFieldWidth = 460;
} // namespace

// 9 is the same slot number that CreatePage uses to build this page.
CNvrTimeZoneDlg::CNvrTimeZoneDlg(CInterDialog* host) : CWizardPage(host, 9) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();
    login_ = RecorderLoginFor(host->Data(), host->Search());

    auto* title = new CTitleStatic(this, UiText("SetupTimeZone_title", "Set time zone"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    auto* prompt = new CAmbelStatic2(
        this, UiText("SetupTimeZone_text2",
                     "Select the time zone where your NVR is installed, then click Next."));
    prompt->SetFontSize(15);
    prompt->SetTextColour(ControlStyle::kTextGrey);
    prompt->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt->SetFarEast(farEast);
    prompt->setGeometry(100, 120, 660, 48);

    auto* label = new CAmbelStatic(this, UiText("SetupTimeZone_01", "Time zone:"));
    label->SetFontSize(15);
    label->SetTextColour(ControlStyle::kTextGrey);
    label->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->SetFarEast(farEast);
    // Width 250 - 60 - 14 = 176, so the label spans x 60 to 236 and its right-aligned text ends 14
    // px short of the combo box.
    label->setGeometry(60, 230, kFieldLeft - 60 - 14, 36);

    zone_ = new CAmbelComboBox(this);
    zone_->SetCapacity(kMaxTimeZones);
    zone_->SetFontSize(16);
    zone_->SetFarEast(farEast);
    zone_->setAccessibleName(UiText("SetupTimeZone_01", "Time zone:"));
    zone_->setGeometry(kFieldLeft, 230, kFieldWidth, 36);

    error_ = new CErrorStatic(this);
    error_->SetFontSize(14);
    error_->SetFarEast(farEast);
    error_->setGeometry(kFieldLeft, 276, kFieldWidth, 44);

    AddBackButton();
    next_ = AddNextButton();
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(zone_);

    // A one-shot timer: Load kills it on its first tick, so the list is read after the page has
    // been shown rather than inside the constructor.
    loadTimer_ = startTimer(50);
}

QString CNvrTimeZoneDlg::ErrorText() const { return error_->Text(); }

void CNvrTimeZoneDlg::ShowError(const QString& text) { error_->SetText(text); }

void CNvrTimeZoneDlg::timerEvent(QTimerEvent* e) {
    // Only the load timer is handled here; any other timer goes to the base class.
    if (e->timerId() != loadTimer_)
        return CWizardPage::timerEvent(e);
    Load();
}

void CNvrTimeZoneDlg::Load() {
    // Killing the timer first also covers a direct Load call made before the timer fired, so no
    // later tick arrives.
    if (loadTimer_) {
        killTimer(loadTimer_);
        loadTimer_ = 0;
    }
    // busy_ blocks re-entry while the waiting panel runs; loaded_ is set after success and after
    // failure alike, so every later call returns here.
    if (busy_ || loaded_)
        return;
    busy_ = true;
    const int language = GetTimeZoneLanguage();
    // The job captures copies of login_ and the language and takes the panel's stop token, so it
    // holds nothing of the page; kWaitTicks is the wait budget handed to the panel.
    const TimeZoneLoad load = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kWaitTicks,
        [login = login_, language](std::stop_token stop) {
            return LoadTimeZones(login, language, stop);
        });
    busy_ = false;
    loaded_ = true;
    // On a failed read there is no list to choose from: the choice is cleared and Next is disabled
    // before the failure is posted.
    if (!load.ok) {
        zoneNumber_ = -1;
        // The page cannot go on without the list; showing it again tries once more.
        next_->setEnabled(false);
        // Posted rather than shown here, so the error pop-up opens from the page's own message
        // handling once this call has returned.
        PostWizMessage(this, kMsgExchangeFailed, static_cast<int>(Failure::ZoneListUnread));
        return;
    }
    // Clears any entries left from an earlier fill before the recorder's names are added in the
    // order it sent them.
    zone_->ResetContent();
    for (const std::string& name : load.zones)
        zone_->AddString(QString::fromStdString(name));
    const int index = ShownZoneIndex(load.zoneNumber, zone_->Count());
    // A valid index, e.g. 4, gives zoneNumber_ 5 below; a negative index selects nothing and
    // leaves zoneNumber_ at -1.
    zone_->SetCurSel(index);
    // A number that names no entry (0 from a recorder never set) is no choice: Next asks for one
    // instead of sending a zone the recorder would refuse.
    zoneNumber_ = index >= 0 ? index + 1 : -1;
}

void CNvrTimeZoneDlg::OnNext() {
    // Next pressed during a job, or before the list has loaded, is ignored.
    if (busy_ || !loaded_)
        return;
    // -1 (no entry matched, or a failed load) shows the error line instead of sending anything to
    // the recorder.
    if (zoneNumber_ < 1) {
        ShowError(UiText("SetupTimeZone_error", "Please choose a time zone for your NVR."));
        return;
    }
    // Clears any earlier error before the save starts.
    ShowError({});
    busy_ = true;
    // The zone number is captured when Next is pressed, so a selection change during the save does
    // not alter what is sent.
    const TimeZoneSaveResult saved = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kWaitTicks,
        [login = login_, zone = zoneNumber_](std::stop_token stop) {
            return SaveTimeZone(login, zone, stop);
        });
    busy_ = false;
    // Stored on every outcome, so the Details text of a ZoneNotSaved pop-up always belongs to the
    // latest save.
    saveWhy_ = QString::fromStdString(saved.why);
    switch (saved.outcome) {
    case TimeZoneSave::Saved:
        // Records the shown name of the selected entry, not its number, as the zone that was set.
        Host()->Data().timeZoneSet = zone_->ItemText(zone_->CurSel()).toStdString();
        // Posted before the navigation, so the storage-watch request is queued ahead of the move
        // to the next page.
        PostToHost(WM_WIZ_STORAGE_WATCH, 0);
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    case TimeZoneSave::Refused:
        // Each failed outcome maps to its own Failure value, which arrives back as wParam.
        PostWizMessage(this, kMsgExchangeFailed, static_cast<int>(Failure::ZoneRefused));
        return;
    case TimeZoneSave::Failed:
        PostWizMessage(this, kMsgExchangeFailed, static_cast<int>(Failure::ZoneNotSaved));
        return;
    }
}

bool CNvrTimeZoneDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    switch (message) {
    case WM_COMBO_SELECTED:
        // wParam is the selected row; a row outside the list is ignored but still reported as
        // handled. Row 0 becomes zone 1.
        if (wParam >= 0 && wParam < zone_->Count()) {
            zoneNumber_ = static_cast<int>(wParam) + 1;
            ShowError({});
        }
        return true;
    case kMsgExchangeFailed: {
        // The status line is the only thing the recorder says when it refuses a zone.
        const auto failure = static_cast<Failure>(wParam);
        QString detail;
        if (failure == Failure::ZoneRefused)
            detail = QStringLiteral("400 Bad Request");
        else if (failure == Failure::ZoneNotSaved)
            detail = saveWhy_; // no answer, another status, or another zone read back
        // Only ZoneRefused and ZoneNotSaved carry a detail; any other failure gets an empty one.
        ShowPopup(POPUP_ERROR, FailurePopup(failure, detail));
        return true;
    }
    default:
        // Messages this page does not handle go to the base page.
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    }
}

void CNvrTimeZoneDlg::OnControl(int id) {
    switch (id) {
    case IDC_NEXT:
        OnNext();
        return;
    case IDC_BACK:
        // Back is ignored during a job; otherwise the host is asked to probe the login again,
        // queued before the back navigation.
        if (busy_)
            return;
        PostToHost(WM_WIZ_PROBE_LOGIN);
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK);
        return;
    default:
        // Any other control id goes to the base page.
        CWizardPage::OnControl(id);
    }
}
