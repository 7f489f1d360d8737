/*
 * Fills the widget with one colour as an antialiased rounded rectangle, ignores the mouse, and
 * repaints when the fill changes.
 */
#include "ui/controls/RoundBack.h"

#include <QPainter>

CRoundBack::CRoundBack(QWidget* parent, QRgb fill, int radius)
    : QWidget(parent), fill_(fill), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CRoundBack::SetFill(QRgb argb) {
    fill_ = argb;
    update();
}

void CRoundBack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    // No pen, so the fill reaches the widget's edge.
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}
