/*
 * Drawn vertical scroll bar that mirrors a QScrollBar. It reads the range, page step and value
 * from that bar to place the thumb, and writes back by setting values or triggering page steps. It
 * repaints whenever the source bar changes. A drag keeps a grab offset and holds the mouse grab
 * from press to release. Both hover and drag turn the thumb theme blue.
 */
#include "ui/controls/ListCtrlVScrollbar.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// The lower bound, in pixels, for the thumb's length.
constexpr int kMinThumb = 24;
}

CListCtrlVScrollbar::CListCtrlVScrollbar(QWidget* parent, QScrollBar* source)
    : QWidget(parent), source_(source) {
    // Mouse events this bar leaves unaccepted do not travel on to the list underneath.
    setAttribute(Qt::WA_NoMousePropagation);
    if (source) {
        connect(source, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(source, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    }
}

QRect CListCtrlVScrollbar::ThumbRect() const {
    if (!source_)
        return {};
    // An empty range, with nothing to scroll, gives an empty thumb, and paint then draws nothing
    // at all.
    const int range = source_->maximum() - source_->minimum();
    if (range <= 0)
        return {};
    const int page = std::max(1, source_->pageStep());
    const int track = height();
    // Example: a 200 px track, a page step of 10 and a range of 90 give 200×10/100 = 20, raised to
    // 24; a value of 45 then puts the top at 176×45/90 = 88. The 64-bit products keep long lists
    // from overflowing.
    const int length = std::clamp(
        static_cast<int>(static_cast<qint64>(track) * page / (range + page)), kMinThumb, track);
    const int top = static_cast<int>(static_cast<qint64>(track - length) *
                                     (source_->value() - source_->minimum()) / range);
    return QRect(0, top, width(), length);
}

// The inverse of ThumbRect: the thumb top is clamped to the room the track leaves and mapped back
// to a value, so with the numbers above, top 88 gives 45. It needs a non-null source.
int CListCtrlVScrollbar::ValueAt(int thumbTop) const {
    const QRect thumb = ThumbRect();
    const int room = height() - thumb.height();
    const int range = source_->maximum() - source_->minimum();
    // When the thumb fills the whole track there is no room to move, and the value maps to the
    // minimum.
    if (room <= 0)
        return source_->minimum();
    return source_->minimum() +
           static_cast<int>(static_cast<qint64>(range) * std::clamp(thumbTop, 0, room) / room);
}

void CListCtrlVScrollbar::paintEvent(QPaintEvent*) {
    const QRect thumb = ThumbRect();
    if (thumb.isEmpty())
        return;
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    // Track and thumb are pictures stretched to their lengths; the thumb turns theme blue
    // under the mouse and while it is dragged.
    p.drawPixmap(0, 0, ResourceImages::ForWidget(IDB_SCROLL_TRACK, this, size()));
    if (dragging_ || hovering_) {
        const qreal r = width() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(ControlStyle::kThemeBlue));
        p.drawRoundedRect(QRectF(thumb).adjusted(2, 1, -2, -1), r - 2, r - 2);
    } else {
        p.drawPixmap(thumb.topLeft(),
                     ResourceImages::ForWidget(IDB_SCROLL_THUMB, this, thumb.size()));
    }
}

void CListCtrlVScrollbar::mousePressEvent(QMouseEvent* e) {
    if (!source_ || e->button() != Qt::LeftButton)
        return;
    const QRect thumb = ThumbRect();
    if (thumb.isEmpty())
        return;
    const int y = e->position().toPoint().y();
    // Only y matters here; x 0 lies inside any non-empty thumb.
    if (thumb.contains(0, y)) {
        dragging_ = true;
        // grabOffset_ keeps the point under the cursor fixed on the thumb while dragging.
        // grabMouse keeps move events coming after the pointer leaves the bar.
        grabOffset_ = y - thumb.top();
        grabMouse();
    } else {
        // Page towards the click: up above the thumb, down below it.
        source_->triggerAction(y < thumb.top() ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
    }
    update();
}

void CListCtrlVScrollbar::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && source_)
        source_->setValue(ValueAt(e->position().toPoint().y() - grabOffset_));
}

void CListCtrlVScrollbar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        releaseMouse();
        update();
    }
}

void CListCtrlVScrollbar::wheelEvent(QWheelEvent* e) {
    // Wheel turns are handed to the source bar and then accepted, so they go no further.
    if (source_)
        QApplication::sendEvent(source_, e);
    e->accept();
}

void CListCtrlVScrollbar::enterEvent(QEnterEvent* e) {
    hovering_ = true;
    update();
    QWidget::enterEvent(e);
}

void CListCtrlVScrollbar::leaveEvent(QEvent* e) {
    hovering_ = false;
    update();
    QWidget::leaveEvent(e);
}
