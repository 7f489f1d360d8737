/*
 * Runs the wizard page that finds cameras, lets the user tick them, checks their passwords and
 * then changes which cameras the recorder holds. A scan worker fills the list rows and the host's
 * camera records in the same order, so row i and record i are always the same camera. Ticking a
 * camera can open the password pop-up. Its Verify and Create messages start the password worker,
 * and PasswordEnded reports the result back through slots_.result. Workers never touch widgets:
 * they post private messages, and OnWizMessage handles these on the user-interface thread. Next
 * plans the adds and removals, asks before any removal, reads the cloud values and runs the
 * changes behind the waiting panel, keeping changes_ so a retry repeats only what failed.
 */
#include "ui/pages/CameraSearchDlg.h"

#include "core/discovery/SecretTarget.h"
#include "core/net/HttpGet.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"
#include "core/setup/CameraListJob.h"
#include "core/setup/CameraPagePlan.h"
#include "core/setup/CameraPasswordJob.h"
#include "core/setup/CameraTable.h"
#include "core/setup/CameraTick.h"
#include "core/setup/CloudInfoJob.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/FailureText.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/LinkStatic.h"
#include "ui/controls/LoadingStatic.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"
#include "ui/controls/RunBehindWaitingPanel.h"
#include "ui/controls/TitleStatic.h"

#include <QFontMetrics>

#include <algorithm>
#include <QLabel>
#include <QTimerEvent>

namespace {
// Private messages posted by the workers' completion callbacks, so each result is taken on the
// user-interface thread through OnWizMessage.
constexpr int kMsgScanEnded = WM_USER + 220;
constexpr int kMsgPasswordEnded = WM_USER + 221;

constexpr int kListLeft = 90;
constexpr int kListWidth = 680;
// The list's top edge; the Rescan button sits 40 above it, and the link sits 10 below the list's
// bottom.
constexpr int kListTop = 236;
constexpr int kListHeight = 240;
// The registration read and up to 30 portal polls.
constexpr int kCloudTicks = static_cast<int>(bounds::kPortal / bounds::kTick);
// Up to 16 adds and as many deletes.
constexpr int kChangeTicks = static_cast<int>(bounds::kCameraChanges / bounds::kTick);
} // namespace

CCameraSearchDlg::CCameraSearchDlg(CInterDialog* host) : CWizardPage(host, 12) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();
    login_ = RecorderLoginFor(host->Data(), host->Search());
    // slots_ is handed to the password pop-up in Tick. It carries the camera name, the typed
    // password and the result code, along with this pointer back to the page.
    slots_.page = this;

    auto* title = new CTitleStatic(this, UiText("camsearch_01", "Add your cameras"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    auto* text = new CBaseStatic2(
        this, UiText("camsearch_02",
                     "The setup wizard can automatically detect compatible Quenor cameras on the "
                     "network. To add a camera, check the box and set up or enter the password "
                     "when prompted. After the password has been entered, tap the icon to see a "
                     "live preview of the camera's video."));
    text->SetFontSize(14);
    text->SetTextColour(ControlStyle::kTextGrey);
    text->SetFarEast(farEast);
    text->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setGeometry(kListLeft, 104, kListWidth, 84);

    rescan_ = AddRescanButton(IDC_RESCAN, kListLeft + kListWidth, kListTop - 40);

    list_ = new CCamListCtrl(this);
    list_->setGeometry(kListLeft, kListTop, kListWidth, kListHeight);

    // The area of the rows below the header, narrowed by 14. The notice and the loading animation
    // are drawn over it.
    const QRect listBody(kListLeft, kListTop + CCamListCtrl::kHeaderHeight, kListWidth - 14,
                         kListHeight - CCamListCtrl::kHeaderHeight);
    notice_ = new CAmbelStatic(this, UiText("No camera found!", "No camera found"));
    notice_->SetTextColour(ControlStyle::kThemeBlue);
    notice_->SetFontSize(14);
    notice_->SetFarEast(farEast);
    notice_->SetAlignment(Qt::AlignCenter);
    notice_->setGeometry(listBody.x(), listBody.y() + 40, listBody.width(), 30);
    notice_->hide();

    loading_ = new CLoadingStatic(this, UiText("Searching device", "Searching device"));
    loading_->setGeometry(listBody.x(), listBody.y() + 30, listBody.width(), 90);
    loading_->hide();

    link_ = new CLinkStatic(this, POPUP_INSTALL_CAM,
                            UiText("camsearch_03 ", "How to install your network camera."),
                            IDB_ICON_LINK);
    link_->SetTextColour(ControlStyle::kTextGrey);
    link_->SetFontSize(14);
    link_->SetFarEast(farEast);
    link_->setGeometry(kListLeft, kListTop + kListHeight + 10, 500, 24);

    back_ = AddBackButton();
    next_ = AddNextButton();
    // Back and Next get the width of the wider of the two, with Back ending at 410 and Next
    // starting at 448. If Back is 100 wide and Next 120, both become 120 and Back spans 290 to
    // 410.
    const int navWidth = std::max(back_->width(), next_->width());
    next_->setGeometry(448, next_->y(), navWidth, next_->height());
    back_->setGeometry(410 - navWidth, back_->y(), navWidth, back_->height());
    AddVersionLabel();
    AddTitleButtons();
    // Finds the close button that AddTitleButtons created. If none has IDC_CLOSE, close_ stays
    // null, and SetBusy checks for that.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* b = qobject_cast<CAmbelButton*>(w); b && b->ControlId() == IDC_CLOSE)
            close_ = b;
    SetInitialFocus(list_);

    // The first scan waits 500 ms instead of running in the constructor. A Rescan or WM_CAM_SCAN
    // that comes earlier kills this timer in StartScan.
    firstScanTimer_ = startTimer(500);
}

CCameraSearchDlg::~CCameraSearchDlg() { StopWorkers(); }

// Both workers are asked to stop before either is waited on, so they wind down together. Finish is
// called only on a worker that was started, and its result is dropped.
void CCameraSearchDlg::StopWorkers() {
    scan_.RequestStop();
    password_.RequestStop();
    if (scan_.Started())
        scan_.Finish();
    if (password_.Started())
        password_.Finish();
}

// The first-scan timer fires once: it is killed before the scan starts. Any other timer goes to
// the base class.
void CCameraSearchDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() != firstScanTimer_)
        return CWizardPage::timerEvent(e);
    killTimer(firstScanTimer_);
    firstScanTimer_ = 0;
    StartScan();
}

// Maps a list row to the host's camera record at the same index, because ApplyResults builds both
// in one loop. An index out of range gives null, which every caller checks.
CameraRecord* CCameraSearchDlg::Record(int row) {
    auto& cameras = Host()->Data().cameras;
    if (row < 0 || static_cast<size_t>(row) >= cameras.size())
        return nullptr;
    return cameras[static_cast<size_t>(row)].get();
}

// While busy, Rescan, Back, Next and the close button are disabled, so none of them can start a
// second job or leave mid-run.
void CCameraSearchDlg::SetBusy(bool busy) {
    if (close_)
        close_->setEnabled(!busy);
    rescan_->setEnabled(!busy);
    back_->setEnabled(!busy);
    next_->setEnabled(!busy);
    if (busy) {
        loading_->show();
        loading_->StartTimer(200);
    } else {
        loading_->StopTimer();
        loading_->hide();
    }
}

// Ignored while a scan or Next is running. The password check is stopped and joined first, because
// the rows it would tick are about to be replaced.
void CCameraSearchDlg::StartScan() {
    if (scanning_ || nexting_)
        return;
    if (firstScanTimer_) {
        killTimer(firstScanTimer_);
        firstScanTimer_ = 0;
    }
    password_.RequestStop();
    if (password_.Started())
        password_.Finish();
    notice_->hide();
    // Before the rows are cleared, each row's tick, password-known flag and password are kept by
    // address and MAC address, so ApplyResults can restore them for a camera the new scan finds
    // again.
    for (int i = 0; i < list_->RowCount(); ++i)
        if (const CameraRecord* camera = Record(i))
            remembered_.Remember(camera->address, camera->mac, list_->RowAt(i).checked,
                                 list_->RowAt(i).passwordKnown, camera->password);
    list_->Clear();
    changes_.reset(); // the new list is the truth: Next plans from it
    scanning_ = true;
    SetBusy(true);
    CNvrDevice* device = &Host()->Device();
    // The job gets the device pointer and its own copy of the login, and it posts kMsgScanEnded
    // when it ends.
    scan_.Start([device, login = login_](std::stop_token stop) {
        return RunCameraListJob(*device, login, stop);
    },
                [this] { PostWizMessage(this, kMsgScanEnded); });
}

void CCameraSearchDlg::ScanEnded() {
    // A message that arrives while the job still runs is ignored. The job's own completion message
    // comes later.
    if (scan_.Running())
        return;
    auto cameras = scan_.Finish();
    scanning_ = false;
    SetBusy(false);
    // Rows and records are rebuilt only when the job returned a list.
    if (cameras)
        ApplyResults(std::move(cameras->cameras));
}

// Replaces the host's records and the rows together, one record and one row for each camera in the
// order found. A non-empty unusable text, taken from WhyNoSecretTo for the camera's host, later
// blocks both ticking and preview for that row.
void CCameraSearchDlg::ApplyResults(std::vector<CameraRecord> cameras) {
    auto& records = Host()->Data().cameras;
    records.clear();
    list_->Clear();
    for (CameraRecord& camera : cameras) {
        CCamListCtrl::Row row;
        row.model = QString::fromStdString(camera.model);
        row.address = QString::fromStdString(camera.address);
        row.unusable = QString::fromStdString(WhyNoSecretTo(SplitCameraAddress(camera.address).host));
        // The preview would send the camera's password too: no icon where none may go.
        row.passwordKnown = row.unusable.isEmpty() && PasswordKnownAtListing(camera);
        // What the recorder holds is shown ticked: leaving it so keeps it; unticking it asks
        // before anything is removed.
        row.onRecorder = OnRecorder(camera);
        // CheckedCount only counts the rows added so far. Once kMaxTickedCameras rows are ticked,
        // later cameras on the recorder are listed unticked.
        row.checked = row.onRecorder && list_->CheckedCount() < kMaxTickedCameras;
        // A choice remembered for the same MAC address overrides the default tick, and may leave a
        // camera the recorder holds unticked. Its password is restored and counted as verified,
        // but only on a usable row.
        if (auto choice = remembered_.Find(camera.mac); choice && row.unusable.isEmpty()) {
            row.checked = choice->checked && list_->CheckedCount() < kMaxTickedCameras;
            camera.password = choice->password;
            camera.verified = 1;
            row.passwordKnown = true;
        }
        records.push_back(std::make_unique<CameraRecord>(std::move(camera)));
        list_->AddRow(row);
    }
    notice_->setVisible(list_->RowCount() == 0);
}

// Ignored for a row with no record, during a scan, or on an unusable row.
void CCameraSearchDlg::Tick(int row) {
    CameraRecord* camera = Record(row);
    if (!camera || row >= list_->RowCount() || scanning_ || !list_->RowAt(row).unusable.isEmpty())
        return;
    // Ticked again, a camera the recorder holds is simply kept: nothing is sent to it.
    if (list_->RowAt(row).onRecorder) {
        if (list_->CheckedCount() < kMaxTickedCameras)
            list_->SetChecked(row, true);
        return;
    }
    // DecideTick uses the password-known flag and the current tick count. Refuse and TickNow end
    // here; Create and Enter open the password pop-up.
    const TickDecision decision =
        DecideTick(*camera, list_->RowAt(row).passwordKnown, list_->CheckedCount());
    switch (decision) {
    case TickDecision::Refuse:
        return;
    case TickDecision::TickNow:
        list_->SetChecked(row, true);
        return;
    case TickDecision::Create:
    case TickDecision::Enter:
        break;
    }
    // currentRow_ ties the password worker's later answer to this row. Clearing it is how a late
    // answer is kept from ticking anything.
    currentRow_ = row;
    creating_ = decision == TickDecision::Create;
    slots_.cameraName = QString::fromStdString(camera->model);
    slots_.password.clear();
    slots_.result = 0;
    PopupParams params;
    // number1 = 1 asks the pop-up to create a password rather than enter one.
    params.number1 = creating_ ? 1 : 0;
    params.camera = &slots_;
    ShowPopup(POPUP_CAMERA_PWD, params);
    // Closed without success: a check still running must not tick the row afterwards.
    if (slots_.result != 2) {
        password_.RequestStop();
        currentRow_ = -1;
    }
}

// Runs when the pop-up sends WM_CAM_VERIFY or WM_CAM_CREATE. It sets slots_.result to 1 at once if
// no row is current.
void CCameraSearchDlg::StartPasswordJob(bool create) {
    const CameraRecord* camera = Record(currentRow_);
    // The check already running gives the one answer; a second request changes nothing.
    if (password_.Running())
        return;
    if (!camera) {
        slots_.result = 1;
        return;
    }
    // A worker that has ended is joined before it is started again.
    if (password_.Started())
        password_.Finish();
    slots_.result = 0;
    const CameraPasswordMode mode = create ? CameraPasswordMode::Create : CameraPasswordMode::Verify;
    CInterDialog* host = Host();
    // The job gets its own copy of the record and of the password typed at this moment, so edits
    // to slots_ or the records after this point do not reach it.
    password_.Start(
        [mode, camera = *camera, password = slots_.password.toStdString(), search = &host->Search(),
         device = &host->Device()](std::stop_token stop) {
            return RunCameraPasswordCheck(mode, camera, password, *search, *device, stop);
        },
        [this] { PostWizMessage(this, kMsgPasswordEnded); });
}

// Sets slots_.result to one code: 1 when the password is refused or the row is gone, 2 when it is
// accepted, 3 when the camera gives no answer, and 4 when the check failed or was not allowed. It
// is ignored while the worker runs, or when the worker was already joined, for instance by
// StartScan.
void CCameraSearchDlg::PasswordEnded() {
    if (password_.Running() || !password_.Started())
        return;
    const CameraPasswordOutcome outcome = password_.Finish();
    // After the pop-up closes without success, Tick sets currentRow_ to -1. Record(-1) is null, so
    // a late Accepted ticks nothing.
    CameraRecord* camera = Record(currentRow_);
    if (!camera) {
        slots_.result = 1;
        return;
    }
    switch (outcome) {
    case CameraPasswordOutcome::Accepted:
        break;
    case CameraPasswordOutcome::Refused:
        slots_.result = 1;
        return;
    case CameraPasswordOutcome::NoAnswer:
        slots_.result = 3;
        return;
    case CameraPasswordOutcome::Failed:
    case CameraPasswordOutcome::NotAllowed:
        slots_.result = 4;
        return;
    }
    // Only an accepted password is stored, and the record is marked verified so Next can use it.
    camera->password = slots_.password.toStdString();
    camera->verified = 1;
    if (list_->CheckedCount() < kMaxTickedCameras)
        list_->SetChecked(currentRow_, true);
    // The password now works whichever way it became known: the preview may use it.
    list_->SetPasswordKnown(currentRow_, true);
    slots_.result = 2;
}

// Opens only for a usable row whose password is known. The pop-up gets the address, the user name
// admin, the stored password and whether the camera uses the discovery protocol.
void CCameraSearchDlg::ShowPreview(int row) {
    const CameraRecord* camera = Record(row);
    if (!camera || row >= list_->RowCount() || !list_->RowAt(row).passwordKnown ||
        !list_->RowAt(row).unusable.isEmpty())
        return;
    PopupParams params;
    params.text1 = QString::fromStdString(camera->address);
    params.text2 = QStringLiteral("admin");
    params.text3 = QString::fromStdString(camera->password);
    params.number1 = UsesDiscoveryProtocol(*camera) ? 1 : 0;
    params.anchor = list_->PreviewAnchor(row);
    ShowPopup(POPUP_PREVIEW, params);
}

// Ignored while a scan or another Next runs. Each row's tick is copied into its record's selected
// flag. The selection holds the ticked row indices, and cameras holds copies of all the records
// for the planner.
void CCameraSearchDlg::GoNext() {
    if (nexting_ || scanning_)
        return;
    CInterDialog* host = Host();
    std::vector<int> selection;
    std::vector<CameraRecord> cameras;
    for (int i = 0; i < list_->RowCount(); ++i) {
        CameraRecord* camera = Record(i);
        camera->selected = list_->RowAt(i).checked ? 1 : 0;
        if (camera->selected)
            selection.push_back(i);
        cameras.push_back(*camera);
    }
    CameraPagePlan plan = PlanCameraPage(cameras, host->Data().cameraSlots);
    // Nothing leaves the recorder unless the person has seen its name and said so (once: a
    // removal an earlier try of this Next already did is not asked about again).
    std::vector<int> toAsk;
    for (int record : plan.removals) {
        bool done = false;
        if (changes_)
            for (const CameraChange& c : changes_->Changes())
                done = done || (c.kind == CameraChange::Delete && c.record == record && c.done);
        if (!done)
            toAsk.push_back(record);
    }
    if (!toAsk.empty()) {
        PopupParams question;
        question.text1 = QString::fromStdString(CameraNames(cameras, toAsk));
        // Any answer but IDOK leaves the page as it was, with nothing sent to the recorder.
        if (ShowPopup(POPUP_CAMERA_REMOVE, question) != IDOK)
            return;
    }
    // The workers are stopped so nothing else talks to the recorder during Next. The loading
    // animation is hidden because the waiting panel shows instead.
    nexting_ = true;
    StopWorkers();
    SetBusy(true);
    loading_->hide();
    loading_->StopTimer();
    // Reads the recorder's registration and portal values, bounded by kCloudTicks ticks of the
    // waiting panel.
    const CloudInfo cloud = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kCloudTicks,
        [device = &host->Device(), login = login_](std::stop_token stop) {
            HttpGet http;
            return RunCloudInfoJob(*device, http, login, stop);
        });
    // Without the registration or the portal values the recorder's cloud state is unknown:
    // stay and say so, rather than skip the cloud page as if it offered none.
    if (cloud.networkFailed || !cloud.portalRead) {
        SetBusy(false);
        loading_->hide();
        nexting_ = false;
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::CloudStateUnread));
        return;
    }
    HostCloudValues& values = host->Cloud();
    values.portalHost = cloud.url;
    values.deviceNumber = cloud.number;
    values.localLink = cloud.localLink;
    values.access = cloud.access;
    values.status = cloud.status;
    values.fingerprint = cloud.dfp;

    // After a failed run: the same ticks try only what failed; unticking cameras whose add
    // failed goes on without them. Any other change of ticks makes a new plan.
    if (changes_) {
        // Example: the plan selected {0,1,2} and the add of 2 failed. If the user unticks 2, kept
        // becomes {0,1}, which equals the selection, so the add of 2 is dropped and the run is
        // kept. If the user ticks 3 instead, {0,1,2} does not equal {0,1,2,3}, so a new plan is
        // made.
        std::vector<int> kept = plannedSelection_;
        for (int record : changes_->PendingAdds())
            if (std::find(selection.begin(), selection.end(), record) == selection.end())
                kept.erase(std::remove(kept.begin(), kept.end(), record), kept.end());
        if (kept == selection) {
            for (int record : changes_->PendingAdds())
                if (std::find(selection.begin(), selection.end(), record) == selection.end())
                    changes_->DropAdd(record);
            plannedSelection_ = selection;
        } else {
            changes_.reset();
        }
    }
    if (!changes_) {
        // The new plan and the camera copies are used only when no run is kept. A kept run goes on
        // with the copies from its first plan.
        changes_.emplace(std::move(cameras), std::move(plan.changes), std::move(plan.addSlots));
        plannedSelection_ = selection;
    }
    // The run, then the recorder's list read back: the cameras are set only when the list says
    // so, whatever the commands answered.
    struct Outcome {
        std::vector<int> records; // changes that failed or did not read back
        bool readBack = false;
    };
    // The run is bounded by kChangeTicks. A failed or stopped run returns its failed records
    // without reading the list back, so readBack stays false.
    const Outcome outcome = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kChangeTicks,
        [run = &*changes_, device = &host->Device(), login = login_](std::stop_token stop) {
            Outcome out;
            for (const CameraChange& change : run->Run(*device, login, stop))
                out.records.push_back(change.record);
            if (!out.records.empty() || stop.stop_requested())
                return out;
            const std::optional<CameraList> after = RunCameraListJob(*device, login, stop);
            out.readBack = after && after->answered;
            if (out.readBack)
                out.records = SelectionNotHeld(run->Cameras(), after->cameras);
            return out;
        });
    // What the recorder took is noted at once, failed run or not: its slots for a later
    // removal, and the records as now held, so a new plan never adds a camera a second time.
    // A change the list read back contradicts (a delete answered "not found", say) is not.
    const std::vector<int> notHeld = outcome.readBack ? outcome.records : std::vector<int>{};
    auto held = [&](int record) {
        return std::find(notHeld.begin(), notHeld.end(), record) == notHeld.end();
    };
    // addedFlag becomes "1" for an add that held and "0" for a delete that held. Dropped changes
    // and changes not yet done leave it as it was.
    for (const CameraChange& change : changes_->Changes())
        if (CameraRecord* record = Record(change.record);
            record && change.done && !change.dropped && held(change.record))
            record->addedFlag = change.kind == CameraChange::Add ? "1" : "0";
    NoteCameraRun(*changes_, host->Data(), notHeld);
    SetBusy(false);
    loading_->hide();
    nexting_ = false;
    changeFailures_.clear();
    std::vector<int> failed = outcome.records;
    failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
    // Each failure says which way it failed: a camera still on the recorder that was to go is
    // not the same news as one that did not get on it.
    QString notAdded, notRemoved;
    // The selected flag tells the direction of each failure: a ticked camera that failed was not
    // added, and an unticked one was not removed.
    for (const int record : failed) {
        const CameraRecord& c = changes_->Cameras()[static_cast<size_t>(record)];
        const QString name = QStringLiteral("%1 (%2)\n")
                                 .arg(QString::fromStdString(c.model), QString::fromStdString(c.address));
        changeFailures_ += name;
        (c.selected ? notAdded : notRemoved) += name;
    }
    QString report;
    if (!notRemoved.isEmpty())
        report += UiText("cam_30", "Not removed from the NVR:") + QLatin1Char('\n') + notRemoved;
    if (!notAdded.isEmpty())
        report += UiText("cam_31", "Not added to the NVR:") + QLatin1Char('\n') + notAdded;
    // No failure and no read-back happens when the run was stopped, or when the list could not be
    // read after a run that succeeded.
    if (failed.empty() && !outcome.readBack) {
        changes_.reset(); // nothing known of the result: Next plans anew
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::CamerasUnconfirmed));
        return;
    }
    if (!failed.empty() && outcome.readBack)
        changes_.reset(); // the commands were answered but did not hold: Next plans anew
    if (!failed.empty()) {
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::CamerasNotChanged, report.trimmed()));
        return; // Next tries the failed ones again; unticking them goes on without them
    }
    changes_.reset(); // done: coming back plans from what the recorder then lists
    // The cloud e-mail and password reach the host only after every change held, just before the
    // page moves on.
    host->Data().cloudEmail = cloud.email;
    host->Data().cloudPassword = cloud.password;
    PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
}

void CCameraSearchDlg::GoBack() {
    // The workers are stopped before the host is asked to move back.
    StopWorkers();
    PostToHost(WM_WIZ_STORAGE_WATCH, 0);
    PostToHost(WM_WIZ_NAVIGATE, NAV_BACK, 1);
}

bool CCameraSearchDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    switch (message) {
    case WM_CAM_SCAN:
        StartScan();
        return true;
    case kMsgScanEnded:
        ScanEnded();
        return true;
    case WM_CAM_TICK:
        Tick(static_cast<int>(wParam));
        return true;
    case WM_CAM_VERIFY:
        StartPasswordJob(false);
        return true;
    case WM_CAM_CREATE:
        StartPasswordJob(true);
        return true;
    case kMsgPasswordEnded:
        PasswordEnded();
        return true;
    case WM_WIZ_POPUP:
        // The preview pop-up request carries the row in lParam. Every other pop-up request goes to
        // the base class.
        if (wParam == POPUP_PREVIEW) {
            ShowPreview(static_cast<int>(lParam));
            return true;
        }
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    default:
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    }
}

void CCameraSearchDlg::OnControl(int id) {
    switch (id) {
    case IDC_RESCAN:
        StartScan();
        return;
    case IDC_NEXT:
        GoNext();
        return;
    case IDC_BACK:
        GoBack();
        return;
    // The loading animation's timer is stopped before the base class handles the close.
    case IDC_CLOSE:
        loading_->StopTimer();
        CWizardPage::OnControl(id);
        return;
    default:
        CWizardPage::OnControl(id);
    }
}
