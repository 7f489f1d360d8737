#include "ui/pages/CameraSearchDlg.h"

#include "core/discovery/SecretTarget.h"
#include "core/net/HttpGet.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"
#include "core/setup/CameraListJob.h"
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
constexpr int kMsgScanEnded = WM_USER + 220;
constexpr int kMsgPasswordEnded = WM_USER + 221;

constexpr int kListLeft = 90;
constexpr int kListWidth = 680;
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
    const int navWidth = std::max(back_->width(), next_->width());
    next_->setGeometry(448, next_->y(), navWidth, next_->height());
    back_->setGeometry(410 - navWidth, back_->y(), navWidth, back_->height());
    AddVersionLabel();
    AddTitleButtons();
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* b = qobject_cast<CAmbelButton*>(w); b && b->ControlId() == IDC_CLOSE)
            close_ = b;
    SetInitialFocus(list_);

    firstScanTimer_ = startTimer(500);
}

CCameraSearchDlg::~CCameraSearchDlg() { StopWorkers(); }

void CCameraSearchDlg::StopWorkers() {
    scan_.RequestStop();
    password_.RequestStop();
    if (scan_.Started())
        scan_.Finish();
    if (password_.Started())
        password_.Finish();
}

void CCameraSearchDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() != firstScanTimer_)
        return CWizardPage::timerEvent(e);
    killTimer(firstScanTimer_);
    firstScanTimer_ = 0;
    StartScan();
}

CameraRecord* CCameraSearchDlg::Record(int row) {
    auto& cameras = Host()->Data().cameras;
    if (row < 0 || static_cast<size_t>(row) >= cameras.size())
        return nullptr;
    return cameras[static_cast<size_t>(row)].get();
}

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
    for (int i = 0; i < list_->RowCount(); ++i)
        if (const CameraRecord* camera = Record(i))
            remembered_.Remember(camera->address, camera->mac, list_->RowAt(i).checked,
                                 list_->RowAt(i).passwordKnown, camera->password);
    list_->Clear();
    scanning_ = true;
    SetBusy(true);
    CNvrDevice* device = &Host()->Device();
    scan_.Start([device, login = login_](std::stop_token stop) {
        return RunCameraListJob(*device, login, stop);
    },
                [this] { PostWizMessage(this, kMsgScanEnded); });
}

void CCameraSearchDlg::ScanEnded() {
    if (scan_.Running())
        return;
    auto cameras = scan_.Finish();
    scanning_ = false;
    SetBusy(false);
    if (cameras)
        ApplyResults(std::move(cameras->cameras));
}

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

void CCameraSearchDlg::Tick(int row) {
    CameraRecord* camera = Record(row);
    if (!camera || row >= list_->RowCount() || scanning_ || !list_->RowAt(row).unusable.isEmpty())
        return;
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
    currentRow_ = row;
    creating_ = decision == TickDecision::Create;
    slots_.cameraName = QString::fromStdString(camera->model);
    slots_.password.clear();
    slots_.result = 0;
    PopupParams params;
    params.number1 = creating_ ? 1 : 0;
    params.camera = &slots_;
    ShowPopup(POPUP_CAMERA_PWD, params);
    // Closed without success: a check still running must not tick the row afterwards.
    if (slots_.result != 2) {
        password_.RequestStop();
        currentRow_ = -1;
    }
}

void CCameraSearchDlg::StartPasswordJob(bool create) {
    const CameraRecord* camera = Record(currentRow_);
    if (!camera || password_.Running()) {
        slots_.result = 1;
        return;
    }
    if (password_.Started())
        password_.Finish();
    slots_.result = 0;
    const CameraPasswordMode mode = create ? CameraPasswordMode::Create : CameraPasswordMode::Verify;
    CInterDialog* host = Host();
    password_.Start(
        [mode, camera = *camera, password = slots_.password.toStdString(), search = &host->Search(),
         device = &host->Device()](std::stop_token stop) {
            return RunCameraPasswordJob(mode, camera, password, *search, *device, stop);
        },
        [this] { PostWizMessage(this, kMsgPasswordEnded); });
}

void CCameraSearchDlg::PasswordEnded() {
    if (password_.Running() || !password_.Started())
        return;
    const bool ok = password_.Finish();
    CameraRecord* camera = Record(currentRow_);
    if (!camera) {
        slots_.result = 1;
        return;
    }
    if (!ok) {
        slots_.result = 1;
        return;
    }
    camera->password = slots_.password.toStdString();
    camera->verified = 1;
    if (list_->CheckedCount() < kMaxTickedCameras)
        list_->SetChecked(currentRow_, true);
    // The password now works whichever way it became known: the preview may use it.
    list_->SetPasswordKnown(currentRow_, true);
    slots_.result = 2;
}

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

void CCameraSearchDlg::GoNext() {
    if (nexting_ || scanning_)
        return;
    nexting_ = true;
    StopWorkers();
    SetBusy(true);
    loading_->hide();
    loading_->StopTimer();
    CInterDialog* host = Host();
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

    std::vector<int> selection;
    std::vector<CameraRecord> cameras;
    for (int i = 0; i < list_->RowCount(); ++i) {
        CameraRecord* camera = Record(i);
        camera->selected = list_->RowAt(i).checked ? 1 : 0;
        if (camera->selected)
            selection.push_back(i);
        cameras.push_back(*camera);
    }
    // After a failed run: the same ticks try only what failed; unticking cameras whose add
    // failed goes on without them. Any other change of ticks makes a new plan.
    if (changes_) {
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
        changes_.emplace(std::move(cameras));
        plannedSelection_ = selection;
    }
    // The run, then the recorder's list read back: the cameras are set only when the list says
    // so, whatever the commands answered.
    struct Outcome {
        std::vector<int> records; // changes that failed or did not read back
        bool readBack = false;
    };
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
    SetBusy(false);
    loading_->hide();
    nexting_ = false;
    changeFailures_.clear();
    std::vector<int> failed = outcome.records;
    failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
    for (const int record : failed) {
        const CameraRecord& c = changes_->Cameras()[static_cast<size_t>(record)];
        changeFailures_ += QStringLiteral("%1 (%2)\n")
                               .arg(QString::fromStdString(c.model), QString::fromStdString(c.address));
    }
    if (failed.empty() && !outcome.readBack) {
        changes_.reset(); // nothing known of the result: Next plans anew
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::CamerasUnconfirmed));
        return;
    }
    if (!failed.empty() && outcome.readBack)
        changes_.reset(); // the commands were answered but did not hold: Next plans anew
    if (!failed.empty()) {
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::CamerasNotChanged, changeFailures_));
        return; // Next tries the failed ones again; unticking them goes on without them
    }
    host->Data().cloudEmail = cloud.email;
    host->Data().cloudPassword = cloud.password;
    PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
}

void CCameraSearchDlg::GoBack() {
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
    case IDC_CLOSE:
        loading_->StopTimer();
        CWizardPage::OnControl(id);
        return;
    default:
        CWizardPage::OnControl(id);
    }
}
