// The second button of the family: behaves and draws exactly as CAmbelButton (pictures,
// gradient, open-address, check and radio). Pages use it where they keep two sets of buttons
// apart.
#pragma once

#include "ui/controls/AmbelButton.h"

class CAmbelButton2 : public CAmbelButton {
    Q_OBJECT
public:
    using CAmbelButton::CAmbelButton;
};
