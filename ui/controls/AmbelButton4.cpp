/*
 * Builds a picture button from four state pictures and a tooltip that doubles as its accessible
 * description.
 */
#include "ui/controls/AmbelButton4.h"

CAmbelButton4::CAmbelButton4(QWidget* parent, int controlId, int normal, int hover, int pressed,
                             int disabled, const QString& tooltip)
    : CAmbelButton(parent, controlId) {
    SetImages(normal, hover, pressed, disabled);
    SetTooltip(tooltip);
}

void CAmbelButton4::SetTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    setAccessibleDescription(tooltip);
}
