/*
 * Holds what the disk and RAID pages share. Each WM_WIZ_STORAGE_INFO stores the two mounted flags
 * from lParam's low bits and the ready bits from wParam, then calls the page's OnStorageInfo.
 * ConfirmAndFormat asks for confirmation with a plan text built from the layout and the host's
 * reported sizes, rechecks that a drive is mounted, and runs the caller's job behind the waiting
 * panel with the shared progress atomics. It then compares the outcome with the host's record of
 * the last started layout to decide whether an error must be shown. The popupOpen_ and formatting_
 * flags refuse a second run while a confirmation or a format is under way.
 */
#include "ui/pages/HddFormatPage.h"

#include "core/setup/DiskPageRules.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/FailureText.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/app/ModalRun.h"
#include "ui/app/InterDialog.h"
#include "ui/controls/RunBehindWaitingPanel.h"

namespace {
// 10 minutes.
constexpr int kFormatTicks = static_cast<int>(bounds::kFormat / bounds::kTick);
} // namespace

CHddFormatPage::CHddFormatPage(CInterDialog* host, int number) : CWizardPage(host, number) {
    // The login is worked out once here, from the host's data and search result, when the page is
    // built.
    login_ = RecorderLoginFor(host->Data(), host->Search());
}

bool CHddFormatPage::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_WIZ_STORAGE_INFO) {
        // Bit 0 is HD1 and bit 1 is HD2. For example, lParam 3 marks both bays mounted and lParam
        // 2 only HD2.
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

QString CHddFormatPage::LayoutText(int raidType) const {
    switch (raidType) {
    case kRaidJbod:
        return UiText("guard_layout_jbod", "JBOD of HD1 and HD2");
    case kRaidStripe:
        return UiText("guard_layout_raid0", "RAID 0 of HD1 and HD2");
    case kRaidMirror:
        return UiText("guard_layout_raid1", "RAID 1 of HD1 and HD2");
    default:
        break;
    }
    // Without a set type, both bays mounted gives one shared line. Otherwise HD2 is named whenever
    // HD1 is not mounted, even when neither is.
    if (mounted_[0] && mounted_[1])
        return UiText("guard_layout_both", "HD1 and HD2, each on its own");
    return UiText("guard_layout_one", "{0} on its own",
                  mounted_[0] ? QStringLiteral("HD1") : QStringLiteral("HD2"));
}

QString CHddFormatPage::FormatPlanText(int raidType) const {
    std::array<std::optional<long long>, 2> sizes;
    for (size_t i = 0; i < 2; ++i) {
        const long long mb = Host()->storageSizeMb[i].load(std::memory_order_relaxed);
        // Sizes of 0 or less stay unset, so UsableSizeMb gets no number for that bay.
        if (mb > 0)
            sizes[i] = mb;
    }
    QString text = UiText("guard_format_makes", "This makes {0}.", LayoutText(raidType));
    // The usable size is added only when UsableSizeMb gives one.
    if (const auto usable = UsableSizeMb(raidType, mounted_, sizes))
        text += QLatin1Char(' ') + UiText("guard_format_usable", "Usable size: about {0}.",
                                          QString::fromStdString(SizeText(*usable)));
    return text;
}

bool CHddFormatPage::ConfirmAndFormat(const FormatJob& job, int raidType) {
    // Refuses re-entry: a second Next while the confirmation is open or a format runs returns
    // false without asking.
    if (popupOpen_ || formatting_)
        return false;
    // Held true across the modal ShowPopup, so a call arriving during the wait is refused.
    popupOpen_ = true;
    PopupParams confirm;
    confirm.number1 = 1;
    confirm.number2 = 1;
    confirm.text1 = FormatPlanText(raidType);
    const int answer = ShowPopup(POPUP_ALARM, confirm);
    popupOpen_ = false;
    if (answer != IDOK)
        return false;
    // Checked again after the answer, using the flags as they stand then.
    if (!mounted_[0] && !mounted_[1]) {
        ShowNoDriveNotice();
        return false;
    }

    const QString layout = LayoutText(raidType);
    formatting_ = true;
    // Progress starts at the first mounted bay (0 for HD1, else 1) and at 0 %, so the panel shows
    // where the run begins before the job reports.
    progress_.bay.store(mounted_[0] ? 0 : 1, std::memory_order_relaxed);
    progress_.percent.store(0, std::memory_order_relaxed);
    progress_.underWay.store(false, std::memory_order_relaxed);
    // The job runs on the host's controller, which outlives the page; the panel only reads the
    // progress atomics, and the page reads them again only after the join.
    const FormatOutcome outcome = RunBehindWaitingPanel(
        this, UiText("hddformat_14", "Formatting hard drive(s)\u2026"), kFormatTicks,
        [job, login = login_, progress = &progress_](std::stop_token stop) {
            // The job gets a copy of login_ and a pointer to progress_, not the page itself.
            return job(login, *progress, stop);
        },
        [this, &layout](CWaitingPage& panel) {
            // The panel reads bay and percent straight from the page's atomics.
            panel.SetBayProgress(&progress_.bay, &progress_.percent);
            panel.SetWork(UiText("guard_format_work",
                                 "it is formatting the hard drives ({0}). A format cannot be "
                                 "stopped: the drives are not usable until it ends.",
                                 layout));
        });
    // Cleared before any pop-up below, so a new run is accepted again once this call returns.
    formatting_ = false;
    if (ModalRun::Abandoning())
        return false; // the wizard is closing: nothing more to tell
    CInterDialog* host = Host();
    // When the outcome says an already running format was followed, that format counts as ours
    // only if the host's formatStarted equals this layout text.
    const bool ours = outcome.followedRunning && host->formatStarted == layout;
    // A run this page started records its layout for that later comparison. A followed run leaves
    // the record as it was.
    if (!outcome.followedRunning)
        host->formatStarted = layout;
    // An error is shown on failure, and also when a followed run had another layout, even if it
    // ended well.
    if (outcome.failed || (outcome.followedRunning && !ours)) {
        PopupParams error;
        if (outcome.stillFormatting)
            error.text1 = UiText("guard_format_still",
                                 "The recorder goes on formatting ({0}). Wait until it has "
                                 "finished: Next then follows that format instead of starting "
                                 "another.",
                                 layout);
        else if (outcome.followedRunning && !outcome.failed)
            error.text1 = UiText("guard_format_followed",
                                 "The recorder was still busy with an earlier format, which "
                                 "has now ended. Press Next to format as chosen.");
        else {
            // Where it stopped: the bay as the picture names it (none for a RAID set), and how
            // far it got.
            const int bay = progress_.bay.load(std::memory_order_relaxed);
            const int percent = progress_.percent.load(std::memory_order_relaxed);
            // With bay 1 at 40 the text is "HD2, 40%". With bay -1 it is just "40%".
            const QString where = bay >= 0 ? QStringLiteral("HD%1, %2%").arg(bay + 1).arg(percent)
                                           : QStringLiteral("%1%").arg(percent);
            error = FailurePopup(Failure::FormatFailed, where);
        }
        // Every error path returns false after telling the person.
        ShowPopup(POPUP_ERROR, error);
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
    // Horizontal centring is always added, so callers pass only the vertical part.
    important->SetAlignment(Qt::AlignHCenter | alignment);
    important->SetFarEast(ControlStyle::FarEastNow());
    important->setGeometry(r);
}
