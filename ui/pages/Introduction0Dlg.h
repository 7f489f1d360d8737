// Page 3: putting the hard drives in. Three pictures in one place take turns every second:
// A, then B, then C, then A again.
#pragma once

#include "ui/pages/InstructionPage.h"

#include <array>

class CImageBox;

class CIntroduction0Dlg : public CInstructionPage {
    Q_OBJECT
public:
    explicit CIntroduction0Dlg(CInterDialog* host);

    // Which picture shows now (0 A, 1 B, 2 C), and one step of the cycle.
    int Shown() const { return shown_; }
    void Step();
    const std::array<CImageBox*, 3>& Pictures() const { return pictures_; }

    static constexpr int kCycleMs = 1000;
    static constexpr QRect kPictureRect{281, 138, 297, 220};

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    std::array<CImageBox*, 3> pictures_{};
    int shown_ = 0;
    int timerId_ = 0;
};
