// A multi-line text label: the text wraps at word boundaries (anywhere, for scripts without
// blanks) inside the label, aligned as set. Text that would run out of the label is drawn up to
// three pixels smaller rather than cut off.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CAmbelStatic2 : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CAmbelStatic2(QWidget* parent, const QString& text = {});

protected:
    void paintEvent(QPaintEvent* e) override;
};
