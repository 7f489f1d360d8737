// The create variant of the camera password pop-up: a new password and its confirmation, which
// must match and keep the camera password rule before anything is sent.
#pragma once

#include "ui/pages/CameraPwdPage.h"

class CCameraPwd2Page : public CCameraPwdPage {
    Q_OBJECT
public:
    CCameraPwd2Page(QWidget* overlay, const PopupParams& params);

    QLineEdit* ConfirmBox() const { return confirm_; }

protected:
    bool CheckEntries() override;
    int RequestMessage() const override;
    QString FailureText(int result) const override;
};
