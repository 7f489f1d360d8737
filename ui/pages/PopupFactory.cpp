/*
 * Turns a pop-up kind into its page, built as a child of the overlay with the caller's parameters.
 * Kinds with their own page get it, and POPUP_CAMERA_PWD chooses between two pages. Any other kind
 * that ResultRuleFor knows gets a CScaffoldPopup, and a kind it reports as UnknownKind gives
 * nullptr.
 */
#include "ui/pages/PopupFactory.h"

#include "core/wizard/PopupKinds.h"
#include "ui/pages/AlarmDisplayPage.h"
#include "ui/pages/CameraPwd2Page.h"
#include "ui/pages/CameraPwdPage.h"
#include "ui/pages/CameraRemovePage.h"
#include "ui/pages/CloseQuestionPage.h"
#include "ui/pages/ErrorPage.h"
#include "ui/pages/InstallCamPage.h"
#include "ui/pages/LEDRedPage.h"
#include "ui/pages/MacDisplayPage.h"
#include "ui/pages/NetAlarmPage.h"
#include "ui/pages/NoDevicePage.h"
#include "ui/pages/PreviewPage.h"
#include "ui/pages/ResetPage.h"
#include "ui/pages/ScaffoldPopup.h"
#include "ui/pages/TermPage.h"

std::unique_ptr<CPopupPage> CreatePopupPage(QWidget* overlay, int kind, const PopupParams& params) {
    switch (kind) {
    case POPUP_LED_RED:
        return std::make_unique<CLEDRedPage>(overlay, params);
    case POPUP_RESET:
        return std::make_unique<CResetPage>(overlay, params);
    case POPUP_MAC_DISPLAY:
        return std::make_unique<CMacDisplayPage>(overlay, params);
    case POPUP_ALARM:
        return std::make_unique<CAlarmDisplayPage>(overlay, params);
    case POPUP_INSTALL_CAM:
        return std::make_unique<CInstallCamPage>(overlay, params);
    case POPUP_TERMS:
        return std::make_unique<CTermPage>(overlay, params);
    case POPUP_NET_ALARM:
        return std::make_unique<CNetAlarmPage>(overlay, params);
    case POPUP_NO_DEVICE:
        return std::make_unique<CNoDevicePage>(overlay, params);
    case POPUP_CAMERA_PWD: // number1 1: the camera has no password yet, create one
        // The create-password page is chosen only when params carry a camera and number1 is 1;
        // without a camera it falls back to CCameraPwdPage even when number1 is 1.
        if (params.camera && params.number1 == 1)
            return std::make_unique<CCameraPwd2Page>(overlay, params);
        return std::make_unique<CCameraPwdPage>(overlay, params);
    case POPUP_PREVIEW:
        return std::make_unique<CPreviewPage>(overlay, params);
    case POPUP_ERROR:
        return std::make_unique<CErrorPage>(overlay, params);
    case POPUP_CAMERA_REMOVE:
        return std::make_unique<CCameraRemovePage>(overlay, params);
    case POPUP_CLOSE_WHILE_WORKING:
        return std::make_unique<CCloseQuestionPage>(overlay, params);
    default:
        break;
    }
    // ResultRuleFor is the only check for unknown kinds, so a kind has to be known there before a
    // scaffold can be built for it.
    if (ResultRuleFor(kind) == PopupResultRule::UnknownKind)
        return nullptr;
    return std::make_unique<CScaffoldPopup>(overlay, kind, params);
}
