// A button that loads its four state pictures itself from resource numbers and explains itself
// with a tooltip (which also serves as its accessible description).
#pragma once

#include "ui/controls/AmbelButton.h"

class CAmbelButton4 : public CAmbelButton {
    Q_OBJECT
public:
    CAmbelButton4(QWidget* parent, int controlId, int normal, int hover, int pressed, int disabled,
                  const QString& tooltip);

    void SetTooltip(const QString& tooltip);
};
