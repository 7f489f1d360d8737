// A plain push button of the family: hover, pressed and gradient looks only. It never opens an
// address and never toggles, whatever it is told.
#pragma once

#include "ui/controls/AmbelButton.h"

class CAmbelButton3 : public CAmbelButton {
    Q_OBJECT
public:
    using CAmbelButton::CAmbelButton;

protected:
    void PressAction() override {}
};
