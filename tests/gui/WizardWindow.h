// The wizard window as widget tests start it: pop-up answers cleared, no icon files written,
// the recorder search kept off the network, the page host shown on page 1.
#pragma once

#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "tests/gui/NoNetwork.h"

#include <memory>

inline std::unique_ptr<CSkarvelDlg> StartWizard(DeviceSearchOptions search = NoNetwork()) {
    PopupBroker::ClearAnswers();
    PopupBroker::ClearRequests();
    auto window = std::make_unique<CSkarvelDlg>(/*writeIcon=*/false, std::move(search));
    window->show();
    window->StartHostNow();
    return window;
}
