// Page 2: what the person needs before starting (a router port, up to two drives).
#pragma once

#include "ui/pages/InstructionPage.h"

class CRequirementDlg : public CInstructionPage {
    Q_OBJECT
public:
    explicit CRequirementDlg(CInterDialog* host);
};
