/*
 * Builds page 10, the single-drive format page. After each storage report the base class stores,
 * it updates a bay picture and a line saying what Next does. A one-shot timer started in the
 * constructor runs the no-drive check once. Next asks the disk-page rules where to go: with no
 * drive it shows the notice and heads for the cabling path, with two drives it moves into the RAID
 * page, and otherwise it confirms, formats each mounted bay through the shared base and then skips
 * the RAID page. Every navigation posted here is preceded by WM_WIZ_STORAGE_WATCH with 1.
 */
#include "ui/pages/HddFormatDlg.h"

#include "core/setup/SummaryText.h"

#include "core/setup/DiskPageRules.h"
#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/RoundBack.h"
#include "ui/controls/TitleStatic.h"

#include <QFontMetrics>
#include <QTimerEvent>

namespace {
// The bay picture is picked by indexing this table with BayPicture's result, so that result must
// lie in 0 to 3.
constexpr int kBayPictures[] = {IDB_BAYS_NONE, IDB_BAYS_HD1, IDB_BAYS_HD2, IDB_BAYS_BOTH};
} // namespace

CHddFormatDlg::CHddFormatDlg(CInterDialog* host) : CHddFormatPage(host, 10) {
    SetBackground(IDB_BG_PLAIN);
    // Read once here and handed to each control built below.
    const bool farEast = ControlStyle::FarEastNow();

    auto* title = new CTitleStatic(this, UiText("hddraid_01", "RAID Settings"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    auto* hint = new CAmbelStatic2(
        this, UiText("hddraid_02", "A green checkmark will appear when a hard drive is "
                                   "successfully mounted on a port."));
    hint->SetFontSize(15);
    hint->SetTextColour(ControlStyle::kTextGrey);
    hint->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hint->SetFarEast(farEast);
    hint->setGeometry(100, 104, 660, 44);

    bays_ = new CImageBox(this, IDB_BAYS_NONE);
    bays_->setGeometry(230, 150, 400, 200);
    bays_->SetDescription(UiText("hddformat_01", "Hard drive status"));

    then_ = new CBaseStatic2(this);
    then_->SetFontSize(15);
    then_->SetTextColour(ControlStyle::kTextGrey);
    then_->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    then_->SetFarEast(farEast);
    // Room for a second line between the bays and the note: the longest languages wrap rather
    // than shrink.
    then_->setGeometry(70, 353, 720, 38);

    auto* note = new CRoundBack(this, 0xFFE6E6E6, 8);
    note->setGeometry(110, 392, 640, 84);
    AddEraseWarning(QRect(124, 396, 612, 76), Qt::AlignVCenter);

    AddBackButton();
    next_ = AddNextButton();
    skip_ = new CAmbelButton(this, IDC_SKIP);
    skip_->SetDrawMode(CAmbelButton::OutlineMode);
    skip_->SetText(UiText("SKIP", "SKIP"));
    skip_->SetFontSize(14);
    skip_->SetFarEast(farEast);
    // Width is the caption plus 20 px on each side, never under 90. For example, a 62 px caption
    // gives 102, and a 40 px caption gives 80, which is raised to 90.
    const int skipWidth = QFontMetrics(skip_->CaptionFont()).horizontalAdvance(skip_->text()) + 40;
    // Skip sits 24 px right of Next, at Next's top and height, as Next's geometry stands when this
    // line runs.
    skip_->setGeometry(next_->geometry().right() + 24, next_->y(), std::max(90, skipWidth),
                       next_->height());
    // The click goes through OnControl, so Skip takes the same path as any other control id.
    connect(skip_, &QAbstractButton::clicked, this, [this] { OnControl(IDC_SKIP); });
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(next_);

    OnStorageInfo(); // the line for what is known so far
    // Started after the first OnStorageInfo. CheckForDrive kills it on its first run, so it fires
    // at most once.
    noDriveTimer_ = startTimer(kNoDriveMs);
}

void CHddFormatDlg::OnStorageInfo() {
    bays_->SetImage(kBayPictures[BayPicture(Mounted())]);
    // With two drives Next leads to the RAID page, which formats; the line says so.
    const QString line =
        MountedCount(Mounted()) == 2
            ? UiText("words_format_next_raid",
                     "Then, tap <br>\"Next\"</br> to choose how the two hard drives are used")
            : UiText("hddformat_10", "Then, tap <br>\"Next\"</br> to format all of the hard drives");
    // The label is set only on change, so repeated reports with the same drive count leave it
    // untouched.
    if (line != then_->Text())
        then_->SetText(line);
}

QString CHddFormatDlg::NextLine() const {
    return then_->Text();
}

void CHddFormatDlg::timerEvent(QTimerEvent* e) {
    // Timers other than the no-drive one go to the base class.
    if (e->timerId() != noDriveTimer_)
        return CHddFormatPage::timerEvent(e);
    CheckForDrive();
}

void CHddFormatDlg::CheckForDrive() {
    // The timer is killed and its id zeroed first, so the check acts once when the timer fires. A
    // direct call before that also stops the timer.
    if (noDriveTimer_) {
        killTimer(noDriveTimer_);
        noDriveTimer_ = 0;
    }
    // The page leaves only when no drive is mounted, no format is running and the notice was
    // closed with OK. Any other answer keeps the page.
    if (MountedCount(Mounted()) == 0 && !Formatting() && ShowNoDriveNotice())
        LeaveForCabling();
}

void CHddFormatDlg::LeaveForCabling() {
    PostToHost(WM_WIZ_STORAGE_WATCH, 1);
    // The same route as OnNext's no-drive case, after the storage-watch post.
    PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, kNavNoDriveToCabling);
}

void CHddFormatDlg::OnNext() {
    switch (DiskPageNext(Mounted())) {
    case DiskNextStep::NoDriveNotice:
        // Here the notice's answer is ignored: Next with no drive always leaves, unlike the timed
        // check.
        ShowNoDriveNotice();
        LeaveForCabling();
        return;
    case DiskNextStep::ToRaidPage:
        PostToHost(WM_WIZ_STORAGE_WATCH, 1);
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, kNavIntoRaidPage);
        return;
    case DiskNextStep::ConfirmAndFormat:
        break;
    }
    // The job captures the device pointer and a copy of the mounted flags taken now, so later
    // storage reports do not change which bays it formats.
    CNvrDevice* device = &Host()->Device();
    const std::array<bool, 2> mounted = Mounted();
    // Passing -1 makes the confirmation and the progress text describe the bay-by-bay layout.
    const bool formatted = ConfirmAndFormat(
        [device, mounted](const RecorderLogin& login, FormatProgress& progress,
                          std::stop_token stop) {
            // Both bays get kFormatPageFileSystem, whatever they hold now.
            return RunBayFormat(*device, login, mounted,
                                {kFormatPageFileSystem, kFormatPageFileSystem}, progress, stop);
        },
        -1);
    if (!formatted)
        return;
    // Recorded from the flags captured before the format, with -1 again marking bay by bay.
    Host()->Data().drivesMade = DrivesMadeText(mounted, -1);
    PostToHost(WM_WIZ_STORAGE_WATCH, 1);
    PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, kNavSkipRaidPage);
}

void CHddFormatDlg::OnControl(int id) {
    switch (id) {
    case IDC_NEXT:
        OnNext();
        return;
    case IDC_BACK:
        PostToHost(WM_WIZ_STORAGE_WATCH, 1);
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK);
        return;
    case IDC_SKIP:
        PostToHost(WM_WIZ_STORAGE_WATCH, 1);
        // Skip moves past the RAID page without formatting anything.
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, kNavSkipRaidPage);
        return;
    default:
        CHddFormatPage::OnControl(id);
    }
}
