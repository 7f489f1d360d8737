/*
 * Sets up an error line: red marker text, plus an AlertMessage role stored in the skarvelRole
 * property.
 */
#include "ui/controls/ErrorStatic.h"

#include "ui/controls/ControlStyle.h"

#include <QAccessible>

CErrorStatic::CErrorStatic(QWidget* parent, const QString& text) : CAmbelStatic2(parent, text) {
    SetTextColour(ControlStyle::kMarkerRed);
    setProperty("skarvelRole", static_cast<int>(QAccessible::AlertMessage));
}
