// The version text in a page's corner, as a link: a click, Space or Enter posts WM_WIZ_ABOUT to
// the page, which opens the About box.
#pragma once

#include "ui/controls/AmbelStatic.h"

class CVersionLink : public CAmbelStatic {
    Q_OBJECT
public:
    CVersionLink(QWidget* parent, const QString& text);

protected:
    void Activate() override;
};
