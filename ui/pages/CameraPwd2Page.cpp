/*
 * Overrides the pop-up's checks for the create variant. The entries must match and keep the camera
 * password rule before WM_CAM_CREATE is posted, and a refusal reads as a failed set.
 */
#include "ui/pages/CameraPwd2Page.h"

#include "core/setup/CameraPasswordRule.h"
#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"

#include <QLineEdit>

CCameraPwd2Page::CCameraPwd2Page(QWidget* overlay, const PopupParams& params)
    : CCameraPwdPage(overlay, params, true) {}

bool CCameraPwd2Page::CheckEntries() {
    // Matching is checked first, so a mismatched pair shows only the mismatch, not the rule.
    if (password_->text() != confirm_->text()) {
        ShowError(UiText("nvrpwd_03", "The passwords don't match. Please try again."));
        return false;
    }
    if (!KeepsCameraPasswordRule(password_->text().toStdString())) {
        ShowError(RuleText());
        return false;
    }
    return true;
}

int CCameraPwd2Page::RequestMessage() const { return WM_CAM_CREATE; }

QString CCameraPwd2Page::FailureText(int result) const {
    if (result == 1)
        return UiText("nvrpwd_06", "Failed to set account password");
    return CCameraPwdPage::FailureText(result);
}
