#include "ui/pages/HddFormatPage.h"

#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/FailureText.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/RunBehindWaitingPanel.h"

namespace {
// 10 minutes.
constexpr int kFormatTicks = static_cast<int>(bounds::kFormat / bounds::kTick);
} // namespace

CHddFormatPage::CHddFormatPage(CInterDialog* host, int number) : CWizardPage(host, number) {
    login_ = RecorderLoginFor(host->Data(), host->Search());
}

bool CHddFormatPage::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_WIZ_STORAGE_INFO) {
        mounted_ = {(lParam & 1) != 0, (lParam & 2) != 0};
        ready_ = static_cast<int>(wParam);
        OnStorageInfo();
        return true;
    }
    return CWizardPage::OnWizMessage(message, wParam, lParam);
}

bool CHddFormatPage::ShowNoDriveNotice() {
    PopupParams notice;
    notice.number1 = 0;
    notice.number2 = 0;
    return ShowPopup(POPUP_ALARM, notice) == IDOK;
}

bool CHddFormatPage::ConfirmAndFormat(const FormatJob& job) {
    if (popupOpen_ || formatting_)
        return false;
    popupOpen_ = true;
    PopupParams confirm;
    confirm.number1 = 1;
    confirm.number2 = 1;
    const int answer = ShowPopup(POPUP_ALARM, confirm);
    popupOpen_ = false;
    if (answer != IDOK)
        return false;
    if (!mounted_[0] && !mounted_[1]) {
        ShowNoDriveNotice();
        return false;
    }

    formatting_ = true;
    progress_.bay.store(mounted_[0] ? 0 : 1, std::memory_order_relaxed);
    progress_.percent.store(0, std::memory_order_relaxed);
    // The job runs on the host's controller, which outlives the page; the panel only reads the
    // progress atomics, and the page reads them again only after the join.
    const FormatOutcome outcome = RunBehindWaitingPanel(
        this, UiText("hddformat_14", "Formatting hard drive(s)\u2026"), kFormatTicks,
        [job, login = login_, progress = &progress_](std::stop_token stop) {
            return job(login, *progress, stop);
        },
        [this](CWaitingPage& panel) { panel.SetBayProgress(&progress_.bay, &progress_.percent); });
    formatting_ = false;
    if (outcome.failed) {
        // Where it stopped: the bay as the picture names it (none for a RAID set), and how far
        // it got.
        const int bay = progress_.bay.load(std::memory_order_relaxed);
        const int percent = progress_.percent.load(std::memory_order_relaxed);
        const QString where = bay >= 0 ? QStringLiteral("HD%1, %2%").arg(bay + 1).arg(percent)
                                       : QStringLiteral("%1%").arg(percent);
        ShowPopup(POPUP_ERROR, FailurePopup(Failure::FormatFailed, where));
        return false;
    }
    return true;
}

void CHddFormatPage::AddEraseWarning(const QRect& r, Qt::Alignment alignment) {
    auto* important = new CAmbelStatic2(
        this, UiText("hddformat_13",
                     "Important: Formatting will permanently erase all data on the mounted hard "
                     "drive(s). Please do not unplug the hard drive(s) without performing the "
                     "correct eject procedure."));
    important->SetFontSize(13);
    important->SetTextColour(ControlStyle::kBodyText);
    important->SetAlignment(Qt::AlignHCenter | alignment);
    important->SetFarEast(ControlStyle::FarEastNow());
    important->setGeometry(r);
}
