/*
 * Keeps a list of resource picture numbers and one index. The setters store the new list or index
 * and repaint; ShownImage picks the number at the index, and paint draws that picture scaled to
 * fill the widget.
 */
#include "ui/controls/GroupImageBox.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/DrawnAccessible.h"
#include "ui/controls/ResourceImages.h"

#include <QPainter>

CGroupImageBox::CGroupImageBox(QWidget* parent, std::vector<int> imageIds)
    : QWidget(parent), images_(std::move(imageIds)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlStyle::WatchInput();
    DrawnAccessible::SetDecorative(this, true); // a picture story beside its own text
}

void CGroupImageBox::SetImages(std::vector<int> imageIds) {
    images_ = std::move(imageIds);
    update();
}

void CGroupImageBox::SetIndex(int index) {
    index_ = index;
    update();
}

// Any index outside the list yields 0, whether it is negative, past the end, or used with an empty
// list; with three pictures, index 3 gives 0 and nothing is painted.
int CGroupImageBox::ShownImage() const {
    return index_ >= 0 && index_ < Count() ? images_[static_cast<size_t>(index_)] : 0;
}

void CGroupImageBox::paintEvent(QPaintEvent*) {
    const int id = ShownImage();
    if (!id)
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, ResourceImages::ForWidget(id, this, size()));
}
