// Pop-up kind 12: the Internet is needed for the cloud service. "RETRY" (id 1) ends it with OK,
// "SKIP" (id 2) with Cancel.
#pragma once

#include "ui/pages/PopupPage.h"

class CNetAlarmPage : public CPopupPage {
    Q_OBJECT
public:
    CNetAlarmPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{210, 200, 440, 240};
};
