// A one-line text label. Text that does not fit is shortened with "…" (the whole text is then
// its tooltip). With SetNotifyClick it becomes clickable and posts WM_TEXT_CLICKED (0, 0) to
// its page.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CAmbelStatic : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CAmbelStatic(QWidget* parent, const QString& text = {});

    void SetNotifyClick(bool on) { SetClickable(on); }

protected:
    void Activate() override;
    void paintEvent(QPaintEvent* e) override;
};
