// A page title: large theme-blue text on one line, drawn smaller (down to 18 pixels) when a
// language's title would not fit, and wrapped only as a last resort.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CTitleStatic : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CTitleStatic(QWidget* parent, const QString& text = {});

    // The font the title is actually drawn in, after shrinking to fit.
    QFont FittedFont() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
