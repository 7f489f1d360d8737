/*
 * Builds page 11: four radio buttons with clickable captions, an explanation panel and the erase
 * warning. On each storage report the base class stores, it enables Standard or the three sets as
 * RaidOptionsFor decides. It also gives every row a tooltip saying why it is off, and pre-selects
 * only when the offer changes or the current choice's radio is unchecked. Choices arrive three
 * ways, all through Choose: the radio group's toggle message, a press on a caption, and a press on
 * a disabled radio. Next formats through the shared base, bay by bay when RaidTypeOf gives a
 * negative type and as a set otherwise, then records the drives made and moves on.
 */
#include "ui/pages/HddFormatRaidDlg.h"

#include "core/setup/SummaryText.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/RoundBack.h"
#include "ui/controls/TitleStatic.h"

#include <QMouseEvent>

namespace {
// Each radio joins this group with its choice's number, 1 to 4, the same range OnWizMessage
// accepts for WM_BUTTON_TOGGLED.
constexpr int kRadioGroup = 1;
constexpr int kRowLeft = 250;
constexpr int kRowTop = 170;
// Rows are 44 px apart from y 170. The fourth row starts at 302, and the explanation panel at 170
// + 176 + 10 = 356.
constexpr int kRowStep = 44;
// Captions of choices not on offer: the grey the buttons use for their disabled captions.
constexpr QRgb kDisabledText = 0xFFA9B4BA;
} // namespace

CHddFormatRaidDlg::CHddFormatRaidDlg(CInterDialog* host) : CHddFormatPage(host, 11) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();

    auto* title = new CTitleStatic(this, UiText("hddraid_01", "RAID Settings"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    auto* prompt =
        new CAmbelStatic2(this, UiText("hddraid_03", "Select the RAID type for the hard drives."));
    prompt->SetFontSize(15);
    prompt->SetTextColour(ControlStyle::kTextGrey);
    prompt->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt->SetFarEast(farEast);
    prompt->setGeometry(100, 110, 660, 44);

    const QString names[4] = {
        UiText("hddraid_opt1", "Standard"),
        UiText("hddraid_opt2", "JBOD"),
        UiText("hddraid_opt3", "RAID 0 (striping)"),
        UiText("hddraid_opt4", "RAID 1 (mirroring)"),
    };
    for (int i = 0; i < 4; ++i) {
        const int top = kRowTop + i * kRowStep;
        // Ids run from IDC_STANDARD to IDC_STANDARD + 3 in RaidChoice order.
        auto* radio = new CAmbelButton(this, IDC_STANDARD + i);
        radio->SetImages(IDB_RADIO_OFF, IDB_RADIO_OFF, IDB_RADIO_ON);
        radio->SetToggle(kRadioGroup, i + 1);
        radio->setAccessibleName(names[i]);
        // The radio sits 4 px below its caption's top, and the caption starts 38 px to its right.
        radio->setGeometry(kRowLeft, top + 4, 25, 25);
        // Radio and caption are both filtered, so presses on either reach eventFilter.
        radio->installEventFilter(this);
        radios_[static_cast<size_t>(i)] = radio;
        auto* caption = new CAmbelStatic(this, names[i]);
        caption->SetFontSize(16);
        caption->SetTextColour(ControlStyle::kBodyText);
        caption->SetFarEast(farEast);
        caption->setGeometry(kRowLeft + 38, top, 360, 33);
        caption->setCursor(Qt::PointingHandCursor);
        caption->installEventFilter(this);
        captions_[static_cast<size_t>(i)] = caption;
    }

    auto* panel = new CRoundBack(this, 0xFFF2F9FC, 8);
    panel->setGeometry(150, kRowTop + 4 * kRowStep + 10, 560, 70);
    explanation_ = new CAmbelStatic2(this);
    explanation_->SetFontSize(14);
    explanation_->SetTextColour(ControlStyle::kTextGrey);
    explanation_->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    explanation_->SetFarEast(farEast);
    explanation_->setGeometry(166, kRowTop + 4 * kRowStep + 14, 528, 62);

    AddEraseWarning(QRect(110, 440, 640, 70), Qt::AlignTop);

    AddBackButton();
    next_ = AddNextButton();
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(next_);
    OnStorageInfo(); // nothing known yet: Standard alone until the host reports
}

QString CHddFormatRaidDlg::Explanation() const { return explanation_->Text(); }

void CHddFormatRaidDlg::OnStorageInfo() {
    // Standard and the three sets are enabled separately; the three sets always share one flag.
    const RaidOptions options = RaidOptionsFor(Mounted());
    radios_[0]->setEnabled(options.standardEnabled);
    for (size_t i = 1; i < 4; ++i)
        radios_[i]->setEnabled(options.raidEnabled);
    for (size_t i = 0; i < 4; ++i) {
        const bool on = radios_[i]->isEnabled();
        captions_[i]->setEnabled(on);
        captions_[i]->SetTextColour(on ? ControlStyle::kBodyText : kDisabledText);
        // The cast relies on index i + 1 matching RaidChoice's numbering.
        const QString why = DisabledReason(static_cast<RaidChoice>(i + 1));
        captions_[i]->setToolTip(why);
        radios_[i]->setToolTip(why);
        radios_[i]->setAccessibleDescription(why);
    }
    // Pre-select when the offer changes, not on every report, so a choice made stays.
    if (options.raidEnabled != raidOffered_ || !radios_[static_cast<size_t>(choice_) - 1]->isChecked()) {
        raidOffered_ = options.raidEnabled;
        choice_ = options.preselected;
    }
    ShowChoice();
}

void CHddFormatRaidDlg::ShowChoice() {
    for (size_t i = 0; i < 4; ++i) {
        // Exactly one radio is checked, the one whose number equals choice_. update schedules the
        // repaint.
        radios_[i]->setChecked(static_cast<int>(i) + 1 == static_cast<int>(choice_));
        radios_[i]->update();
    }
    switch (choice_) {
    case RaidChoice::Standard: {
        // Standard is chosen only while the sets are not on offer: say so beside what it does.
        QString text = UiText("words_raid_standard",
                              "Standard: each hard drive is formatted on its own, without RAID.");
        // Jbod's reason stands for all three sets, since OnStorageInfo enables them together.
        const QString why = DisabledReason(RaidChoice::Jbod);
        if (!why.isEmpty())
            text += QLatin1Char(' ') + why;
        explanation_->SetText(text);
        break;
    }
    case RaidChoice::Jbod:
        explanation_->SetText(UiText("hddraid_JBOD", "Data will be stored across both hard "
                                                     "drives, but not in a RAID configuration"));
        break;
    case RaidChoice::Stripe:
        explanation_->SetText(UiText("hddraid_RAID0", "RAID 0: Data will be distributed evenly "
                                                      "accross both disks."));
        break;
    case RaidChoice::Mirror:
        explanation_->SetText(UiText("hddraid_RAID1", "RAID 1: Data will be saved to one disk, "
                                                      "and a backup copy created on the other "
                                                      "disk."));
        break;
    }
}

QString CHddFormatRaidDlg::DisabledReason(RaidChoice c) const {
    // An enabled choice has no reason. There are only two texts: one for Standard and one shared
    // by the three sets.
    if (Radio(c)->isEnabled())
        return {};
    if (c == RaidChoice::Standard)
        return UiText("words_raid_no_standard",
                      "Standard is offered only when one hard drive is mounted.");
    return UiText("words_raid_needs_two", "JBOD and RAID need two mounted hard drives.");
}

void CHddFormatRaidDlg::Choose(RaidChoice c) {
    // A disabled choice leaves choice_ and the radios as they are. Only the explanation changes,
    // until the next ShowChoice rewrites it.
    if (!Radio(c)->isEnabled()) {
        explanation_->SetText(DisabledReason(c));
        return;
    }
    choice_ = c;
    ShowChoice();
}

bool CHddFormatRaidDlg::eventFilter(QObject* watched, QEvent* e) {
    // Only presses are handled. A caption press is consumed, and focus moves to its radio so the
    // keyboard follows the mouse.
    if (e->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < 4; ++i)
            if (watched == captions_[i]) {
                Choose(static_cast<RaidChoice>(i + 1));
                radios_[i]->setFocus(Qt::MouseFocusReason);
                return true;
            }
        // A click on a radio that is not on offer is not lost without a word.
        for (size_t i = 0; i < 4; ++i)
            if (watched == radios_[i] && !radios_[i]->isEnabled()) {
                Choose(static_cast<RaidChoice>(i + 1));
                return true;
            }
    }
    return CHddFormatPage::eventFilter(watched, e);
}

bool CHddFormatRaidDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_BUTTON_TOGGLED) {
        // Values outside 1 to 4 are ignored, but the message still counts as handled.
        if (wParam >= 1 && wParam <= 4)
            Choose(static_cast<RaidChoice>(wParam));
        return true;
    }
    return CHddFormatPage::OnWizMessage(message, wParam, lParam);
}

void CHddFormatRaidDlg::OnNext() {
    // Checked before the confirmation; ConfirmAndFormat checks again after it.
    if (MountedCount(Mounted()) == 0) {
        ShowNoDriveNotice();
        return;
    }
    CInterDialog* host = Host();
    CNvrDevice* device = &host->Device();
    const std::array<bool, 2> mounted = Mounted();
    // File systems are read from the host now and passed through StandardFileSystem, unlike page
    // 10, which uses one fixed value for both bays.
    const std::array<int, 2> fileSystems = {
        StandardFileSystem(host->storageFileSystem[0].load(std::memory_order_relaxed)),
        StandardFileSystem(host->storageFileSystem[1].load(std::memory_order_relaxed))};
    const int raidType = RaidTypeOf(choice_);
    const bool formatted = ConfirmAndFormat(
        [device, mounted, fileSystems, raidType](const RecorderLogin& login,
                                                 FormatProgress& progress, std::stop_token stop) {
            // A negative type means Standard, done bay by bay. Otherwise the set is made by
            // RunRaidFormat.
            if (raidType < 0)
                return RunBayFormat(*device, login, mounted, fileSystems, progress, stop);
            return RunRaidFormat(*device, login, raidType, progress, stop);
        },
        raidType);
    // On success only the navigation is posted here, with route 0 and no storage-watch message. A
    // failure leaves the page where it is.
    if (formatted) {
        host->Data().drivesMade = DrivesMadeText(mounted, raidType);
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, 0);
    }
}

void CHddFormatRaidDlg::OnControl(int id) {
    switch (id) {
    case IDC_NEXT:
        OnNext();
        return;
    case IDC_BACK:
        // Back posts the storage watch with 0, whereas page 10's Back posts 1.
        PostToHost(WM_WIZ_STORAGE_WATCH, 0);
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK);
        return;
    default:
        CHddFormatPage::OnControl(id);
    }
}
