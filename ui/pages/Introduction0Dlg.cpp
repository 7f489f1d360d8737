/*
 * Shows page 3: three drive pictures stacked in kPictureRect with only the first visible, the
 * shared title and body, the indicator at position 1, and a timer that advances the picture every
 * kCycleMs.
 */
#include "ui/pages/Introduction0Dlg.h"

#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

#include <QTimerEvent>

CIntroduction0Dlg::CIntroduction0Dlg(CInterDialog* host)
    : CInstructionPage(host, 3, IDB_BG_SETUP_DRIVES) {
    const int ids[3] = {IDB_DRIVES_STEP1, IDB_DRIVES_STEP2, IDB_DRIVES_STEP3};
    const QString mounting = UiText(
        "intro_001", "Please follow the user manual to set up hard drives up to two for your "
                     "KVR-880X.");
    for (int i = 0; i < 3; ++i) {
        pictures_[static_cast<size_t>(i)] = new CImageBox(this, ids[i]);
        pictures_[static_cast<size_t>(i)]->setGeometry(kPictureRect);
        pictures_[static_cast<size_t>(i)]->setVisible(i == 0);
        // The three stages show how a drive goes into its bay.
        pictures_[static_cast<size_t>(i)]->SetDescription(mounting);
    }
    SetTexts(UiText("intro_000", "Hardware setup"), mounting, ControlStyle::kBodyText);
    ShowIndicator(1);
    FinishLayout();
    timerId_ = startTimer(kCycleMs);
}

void CIntroduction0Dlg::Step() {
    // The count wraps around: from 2 the next value is (2 + 1) % 3 = 0, which brings back the
    // first picture.
    shown_ = (shown_ + 1) % 3;
    for (int i = 0; i < 3; ++i)
        pictures_[static_cast<size_t>(i)]->setVisible(i == shown_);
}

void CIntroduction0Dlg::timerEvent(QTimerEvent* e) {
    // Only this page's own timer advances the cycle; other timer events are ignored.
    if (e->timerId() == timerId_)
        Step();
}
