// Stand-in for a page whose own class is not built yet: shows its number and class name with
// working minimise, close, back and next, so the whole page road can be walked.
#pragma once

#include "ui/pages/WizardPage.h"

class CScaffoldPage : public CWizardPage {
    Q_OBJECT
public:
    CScaffoldPage(CInterDialog* host, int number, const char* className);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString className_;
};
