/*
 * Paints a 1-pixel rounded outline in a settable colour, ignores the mouse, and repaints whenever
 * the colour changes.
 */
#include "ui/controls/RectStatic.h"

#include <QPainter>

CRectStatic::CRectStatic(QWidget* parent, QRgb penColour, int radius)
    : QWidget(parent), pen_(penColour), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CRectStatic::SetPenColour(QRgb argb) {
    pen_ = argb;
    update();
}

void CRectStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(pen_), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the antialiased 1-pixel pen on pixel centres inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}
