// A drawing surface that belongs to no control: a transparent image of a given logical size at a
// given pixel ratio. Used to compose a picture once (a label with text laid over artwork, an
// animation frame) and draw it many times.
#pragma once

#include <QImage>
#include <QPainter>

class MemDC2 {
public:
    MemDC2(QSize logicalSize, qreal dpr);

    MemDC2(const MemDC2&) = delete;
    MemDC2& operator=(const MemDC2&) = delete;

    QPainter& Painter() { return painter_; }
    // Ends drawing and hands the picture over; the surface cannot be drawn on afterwards.
    QImage Take();

private:
    QImage image_;
    QPainter painter_;
};
