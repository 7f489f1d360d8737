/*
 * Creates a transparent premultiplied ARGB image at a logical size and pixel ratio, with a painter
 * already open on it; Take ends painting and moves the image out.
 */
#include "ui/controls/MemDC2.h"

#include <cmath>

// Each side is rounded up so the logical area is fully covered: 33 at ratio 1.5 is 49.5, giving 50
// pixels.
MemDC2::MemDC2(QSize logicalSize, qreal dpr)
    : image_(QSize(static_cast<int>(std::ceil(logicalSize.width() * dpr)),
                   static_cast<int>(std::ceil(logicalSize.height() * dpr))),
             QImage::Format_ARGB32_Premultiplied) {
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage MemDC2::Take() {
    if (painter_.isActive())
        painter_.end();
    return std::move(image_);
}
