/*
 * Holds one resource number and paints that picture scaled to the widget. Setting a description
 * turns the picture into a named graphic for screen readers.
 */
#include "ui/controls/ImageBox.h"

#include "ui/controls/DrawnAccessible.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceImages.h"

#include <QPainter>

CImageBox::CImageBox(QWidget* parent, int imageId) : QWidget(parent), image_(imageId) {
    // Mouse events pass through to whatever lies beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlStyle::WatchInput();
    setProperty("skarvelRole", static_cast<int>(QAccessible::Graphic));
    DrawnAccessible::SetDecorative(this, true);
}

void CImageBox::SetDescription(const QString& text) {
    setAccessibleName(text);
    setAccessibleDescription(text);
    // Empty text makes the picture decorative again and hides it from screen readers.
    DrawnAccessible::SetDecorative(this, text.isEmpty());
}

void CImageBox::SetImage(int imageId) {
    image_ = imageId;
    update();
}

void CImageBox::paintEvent(QPaintEvent*) {
    // 0 means no picture, so nothing is painted.
    if (!image_)
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, ResourceImages::ForWidget(image_, this, size()));
}
