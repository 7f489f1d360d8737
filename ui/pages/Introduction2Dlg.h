// Page 5: connecting the network cable (the picture is part of the page's background).
#pragma once

#include "ui/pages/InstructionPage.h"

class CIntroduction2Dlg : public CInstructionPage {
    Q_OBJECT
public:
    explicit CIntroduction2Dlg(CInterDialog* host);
};
