// Page 4: connecting the power adapter (the picture is part of the page's background).
#pragma once

#include "ui/pages/InstructionPage.h"

class CIntroduction1Dlg : public CInstructionPage {
    Q_OBJECT
public:
    explicit CIntroduction1Dlg(CInterDialog* host);
};
