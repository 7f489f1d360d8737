/*
 * Double-buffers a widget's paint: the constructor opens a painter on a transparent pixmap scaled
 * by the device pixel ratio, and the destructor ends it and draws the pixmap onto the widget.
 */
#include "ui/controls/MemDC.h"

#include <QWidget>

CMemDC::CMemDC(QWidget* target) : target_(target) {
    const qreal dpr = target->devicePixelRatioF();
    buffer_ = QPixmap(target->size() * dpr);
    buffer_.setDevicePixelRatio(dpr);
    buffer_.fill(Qt::transparent);
    painter_.begin(&buffer_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

CMemDC::~CMemDC() {
    painter_.end();
    QPainter screen(target_);
    screen.drawPixmap(0, 0, buffer_);
}
