/*
 * A static text made clickable with a hand cursor; activating it hands WM_WIZ_ABOUT to Notify.
 */
#include "ui/controls/VersionLink.h"

#include "core/wizard/Messages.h"

CVersionLink::CVersionLink(QWidget* parent, const QString& text) : CAmbelStatic(parent, text) {
    SetClickable(true);
    setCursor(Qt::PointingHandCursor);
}

void CVersionLink::Activate() { Notify(WM_WIZ_ABOUT); }
