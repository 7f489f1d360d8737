// Pop-up kind 5: an alert about the hard drives. The first number picks the text (1: the format
// warning, otherwise "no hard drive found"); the second the buttons (1: "CANCEL" and "OK",
// otherwise the close cross and "OK"). OK (id 1) ends it with OK; CANCEL and the cross (id 2)
// with Cancel. A format warning with text1 also shows that line: what the format makes.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;
class CAmbelStatic2;

class CAlarmDisplayPage : public CPopupPage {
    Q_OBJECT
public:
    CAlarmDisplayPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{210, 200, 440, 240};
    static constexpr int kPlanHeight = 56;
    static constexpr QRect kPlanPanel{210, 172, 440, 240 + kPlanHeight};

    CAmbelButton* OkButton() const { return ok_; }
    CAmbelButton* CancelButton() const { return cancel_; } // nullptr without the CANCEL variant

    CAmbelStatic2* PlanLine() const { return plan_; } // nullptr without text1

private:
    CAmbelStatic2* plan_ = nullptr;
    CAmbelButton* ok_;
    CAmbelButton* cancel_ = nullptr;
};
