// Base of the pop-up pages that run inside the dimming overlay. A pop-up page is a child of the
// overlay, draws its own panel, and ends its modal run with IDOK or IDCANCEL.
#pragma once

#include "app/ModalRun.h"
#include "app/PopupBroker.h"

#include <QWidget>

class CPopupPage : public QWidget {
    Q_OBJECT
public:
    CPopupPage(QWidget* overlay, const PopupParams& params);

    int Exec();
    void EndDialog(int result);
    const PopupParams& Params() const { return params_; }

protected:
    void keyPressEvent(QKeyEvent* e) override; // Escape cancels, as in any dialog

private:
    PopupParams params_;
    ModalRun run_;
};
