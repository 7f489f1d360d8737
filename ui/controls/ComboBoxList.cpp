/*
 * Draws and drives the drop-down list: items_ holds the entries, first_ is the index of the top
 * visible item, hot_ the highlighted item and current_ the item drawn as chosen. Mouse, wheel,
 * keys and the accessibility hook all move the view through Scroll or SetHot, and finish a choice
 * by calling NotifyChosen and then Close; the virtual Notify hooks let a subclass send other
 * messages. While the list is shown, an application-wide event filter closes it on any press
 * outside it or when its window deactivates.
 */
#include "ui/controls/ComboBoxList.h"

#include "core/wizard/Messages.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ListAccessible.h"
#include "ui/controls/MemDC.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace ControlStyle;

CComboBoxList::CComboBoxList(QWidget* window, QObject* owner, int rowHeight)
    : QWidget(window), owner_(owner), rowHeight_(std::max(16, rowHeight)) {
    WatchInput();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The role is stored as a property for the accessibility layer to read.
    setProperty("skarvelRole", static_cast<int>(QAccessible::List));
    // The list starts hidden; only Popup shows it.
    hide();
    // The repeat timer runs for the list's whole life; a tick only scrolls while an arrow is held.
    repeat_ = new QTimer(this);
    repeat_->setInterval(kRepeatMs);
    connect(repeat_, &QTimer::timeout, this, &CComboBoxList::OnRepeat);
    repeat_->start();
}

CComboBoxList::~CComboBoxList() {
    qApp->removeEventFilter(this);
}

bool CComboBoxList::AddItem(const QString& text, int value) {
    // Once the count reaches the capacity every further add fails, including when SetCapacity has
    // set the capacity below the current count.
    if (Count() >= capacity_)
        return false;
    items_.push_back({text, value});
    return true;
}

void CComboBoxList::SetItems(const std::vector<Item>& items) {
    // Items past the capacity are dropped. The view returns to the top and the highlight is
    // cleared.
    items_.clear();
    for (const Item& item : items)
        if (!AddItem(item.text, item.value))
            break;
    first_ = 0;
    hot_ = -1;
}

void CComboBoxList::SetCurrent(int index) {
    // An index outside the list becomes -1, and SetHot(-1) then clears the highlight without
    // scrolling.
    current_ = index >= 0 && index < Count() ? index : -1;
    SetHot(current_, true);
}

QRect CComboBoxList::UpArrowRect() const {
    return QRect((width() - kArrowWidth) / 2, 0, kArrowWidth, kArrowHeight);
}

QRect CComboBoxList::DownArrowRect() const {
    return QRect((width() - kArrowWidth) / 2, height() - kArrowHeight, kArrowWidth, kArrowHeight);
}

QRect CComboBoxList::RowRect(int row) const {
    // `row` counts visible rows from the top, not item indices; callers add first_ to get the
    // item.
    return QRect(0, RowsTop() + row * rowHeight_, width(), rowHeight_);
}

int CComboBoxList::RowAt(const QPoint& pos) const {
    const int top = RowsTop();
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < top)
        return -1;
    // With arrows shown and 30-pixel rows, y = 85 gives (85 - 20) / 30 = 2, the third visible row.
    // A point below the last visible row gives -1.
    const int row = (pos.y() - top) / rowHeight_;
    return row < VisibleRows() ? row : -1;
}

void CComboBoxList::Popup(const QWidget* anchor) {
    QWidget* host = parentWidget();
    // The height covers the visible rows, both arrow strips and a one-pixel frame at the top and
    // bottom: 12 items at 30 pixels give 10 * 30 + 40 + 2 = 342.
    const int h = VisibleRows() * rowHeight_ + (HasArrows() ? 2 * kArrowHeight : 0) + 2;
    const QPoint below = anchor->mapTo(host, QPoint(0, anchor->height() + 2));
    QPoint at = below;
    // The list moves above the anchor only when it fits there. Otherwise it stays below, even if
    // the window clips it.
    if (below.y() + h > host->height()) {
        const QPoint above = anchor->mapTo(host, QPoint(0, -h - 2));
        if (above.y() >= 0)
            at = above;
    }
    // As wide as the longest item (so a zone's whole name shows), within the window.
    const QFontMetricsF fm(ControlStyle::ControlFont(14, true));
    qreal longest = 0;
    for (const Item& item : items_)
        longest = std::max(longest, fm.horizontalAdvance(item.text));
    // A longest text of 150.3 pixels gives 151 + 24 = 175. That width is kept between the anchor's
    // width and the host's width less 8, and is never narrower than the anchor.
    const int w = std::clamp(static_cast<int>(std::ceil(longest)) + 24, anchor->width(),
                             std::max(anchor->width(), host->width() - 8));
    // The x position is clamped so the list's right edge stays inside the host.
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - w)));
    setGeometry(at.x(), at.y(), w, h);
    // Close removes this filter again.
    qApp->installEventFilter(this);
    show();
    raise();
    // The list takes the focus so that keyPressEvent receives the keys.
    setFocus(Qt::PopupFocusReason);
}

void CComboBoxList::Close(int chosen) {
    // The early return means a list that is already hidden posts no second close notification and
    // emits no second closed signal.
    if (!isVisible())
        return;
    qApp->removeEventFilter(this);
    // Clearing the held arrow stops the repeat timer from scrolling a hidden list.
    heldArrow_ = 0;
    hide();
    // NotifyClosed runs before the closed signal is emitted.
    NotifyClosed(chosen);
    emit closed(chosen);
}

void CComboBoxList::Post(int message, qintptr wParam, qintptr lParam) {
    // The message is posted, so the owner handles it after the current event returns.
    PostWizMessage(owner_, message, wParam, lParam);
}

void CComboBoxList::NotifyChosen(int index) {
    Post(WM_COMBO_SELECTED, index);
}
// The base list reports only the choice; these two hooks do nothing here and exist for subclasses.
void CComboBoxList::NotifyHot(int) {}
void CComboBoxList::NotifyClosed(int) {}

void CComboBoxList::AccessibleToggleRow(int row) {
    // `row` is an item index here (AccessibleRowRect subtracts first_), so any item can be chosen
    // even when it is scrolled out of view.
    if (row < 0 || row >= Count())
        return;
    NotifyChosen(row);
    Close(row);
}

void CComboBoxList::Scroll(int rows) {
    // With 23 items maxFirst is 13, so first_ = 12 scrolled by 3 stops at 13. Nothing repaints
    // when the clamp leaves first_ unchanged.
    const int maxFirst = std::max(0, Count() - kVisibleRows);
    const int next = std::clamp(first_ + rows, 0, maxFirst);
    if (next != first_) {
        first_ = next;
        update();
    }
}

void CComboBoxList::SetHot(int index, bool scrollIntoView) {
    // Only a real change of highlight notifies, repaints and tells screen readers, but the scroll
    // check below runs either way.
    if (index != hot_) {
        hot_ = index;
        if (index >= 0)
            NotifyHot(index);
        update();
        ListAccessible::NotifyCurrentRow(this);
    }
    if (scrollIntoView && index >= 0) {
        // With first_ = 3 and index 15, 15 >= 13, so the list scrolls by 15 - 13 + 1 = 3 and rows
        // 6 to 15 show.
        if (index < first_)
            Scroll(index - first_);
        else if (index >= first_ + kVisibleRows)
            Scroll(index - (first_ + kVisibleRows) + 1);
    }
}

void CComboBoxList::OnRepeat() {
    // The timer ticks all the time; only a held arrow turns a tick into one row of scrolling, and
    // Scroll stops at either end.
    if (heldArrow_ != 0)
        Scroll(heldArrow_);
}

void CComboBoxList::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    // The arrow strips are tested before the rows. A press scrolls one row at once, and the timer
    // continues while the button stays down.
    if (HasArrows() && UpArrowRect().contains(pos)) {
        heldArrow_ = -1;
        Scroll(-1);
    } else if (HasArrows() && DownArrowRect().contains(pos)) {
        heldArrow_ = 1;
        Scroll(1);
    } else {
        // The press only records the row; the release decides whether it counts as a click.
        pressedRow_ = RowAt(pos);
    }
}

void CComboBoxList::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    heldArrow_ = 0;
    const int row = RowAt(e->position().toPoint());
    // A click needs the press and the release on the same visible row. Sliding to another row, or
    // pressing on an arrow, chooses nothing.
    const bool click = row >= 0 && row == pressedRow_;
    pressedRow_ = -1;
    if (click) {
        const int index = first_ + row;
        NotifyChosen(index);
        Close(index);
    }
}

void CComboBoxList::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int row = RowAt(pos);
    // Hovering moves the highlight without scrolling.
    if (row >= 0)
        SetHot(first_ + row, false);
    // Sliding off the arrow stops the repeat, as releasing would.
    if (heldArrow_ < 0 && !UpArrowRect().contains(pos))
        heldArrow_ = 0;
    if (heldArrow_ > 0 && !DownArrowRect().contains(pos))
        heldArrow_ = 0;
    update();
}

void CComboBoxList::leaveEvent(QEvent*) {
    // Leaving the list stops a held arrow, as releasing the button would.
    heldArrow_ = 0;
    update();
}

void CComboBoxList::wheelEvent(QWheelEvent* e) {
    // One wheel notch of 120 scrolls one row, and turning the wheel away from the user scrolls up.
    // Because of the integer division, deltas below 120 scroll nothing.
    const int steps = e->angleDelta().y() / 120;
    Scroll(-steps);
    e->accept();
}

void CComboBoxList::keyPressEvent(QKeyEvent* e) {
    const int last = Count() - 1;
    // Movement starts from the highlight, or from the first visible item when nothing is
    // highlighted.
    const int from = hot_ < 0 ? first_ : hot_;
    switch (e->key()) {
    case Qt::Key_Up:
        SetHot(std::max(0, from - 1), true);
        break;
    case Qt::Key_Down:
        // The first Down with nothing highlighted highlights the first visible item itself rather
        // than the item after it.
        SetHot(hot_ < 0 ? first_ : std::min(last, from + 1), true);
        break;
    case Qt::Key_PageUp:
        SetHot(std::max(0, from - kVisibleRows), true);
        break;
    case Qt::Key_PageDown:
        SetHot(std::min(last, from + kVisibleRows), true);
        break;
    case Qt::Key_Home:
        SetHot(0, true);
        break;
    case Qt::Key_End:
        SetHot(last, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With nothing highlighted these keys do nothing and the list stays open.
        if (hot_ >= 0) {
            const int index = hot_;
            NotifyChosen(index);
            Close(index);
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Backtab close the list without a choice and do not move the focus on.
        Close(-1);
        break;
    default: {
        // Key combinations with Ctrl or Alt skip the type-ahead search. A key that finds no item
        // goes to the base class without being accepted here.
        const int found = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)
                              ? -1
                              : typeAhead_.Key(e->text(), Count(), hot_,
                                               [this](int i) { return ItemAt(i).text; });
        if (found < 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        SetHot(found, true);
        break;
    }
    }
    e->accept();
}

bool CComboBoxList::eventFilter(QObject* watched, QEvent* e) {
    if (isVisible() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* me = static_cast<QMouseEvent*>(e);
        // Presses on the list or on any of its children pass through untouched.
        if (w && w != this && !isAncestorOf(w)) {
            const QPoint local = mapFromGlobal(me->globalPosition().toPoint());
            if (!rect().contains(local)) {
                Close(-1);
                // A press on the combo itself only closes the list; it must not reopen it.
                return w == owner_.data();
            }
        }
    }
    // When the list's window loses activation, the list closes without a choice.
    if (e->type() == QEvent::WindowDeactivate && watched == window() && isVisible())
        Close(-1);
    // Every other event continues on its way.
    return false;
}

void CComboBoxList::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    // The half-pixel inset places the one-pixel frame line exactly on the pixel grid.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(kFrameGrey), 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 4, 4);

    QPainterPath clip;
    // Clipping to a smaller rounded rectangle keeps the row fills inside the frame's corners.
    clip.addRoundedRect(frame.adjusted(1, 1, -1, -1), 3, 3);
    p.setClipPath(clip);

    const QFont f = ControlFont(14);
    const QFontMetricsF fm(f);
    p.setFont(f);
    for (int row = 0; row < VisibleRows(); ++row) {
        const int index = first_ + row;
        const QRect r = RowRect(row);
        // The hot row gets the hover tint, and the current item is drawn bold in the theme blue.
        // The two can be different rows.
        if (index == hot_)
            p.fillRect(r, QColor::fromRgba(kHoverTint));
        const bool current = index == current_;
        QFont rowFont = f;
        rowFont.setBold(current);
        p.setFont(rowFont);
        p.setPen(current ? QColor::fromRgba(kThemeBlue) : QColor::fromRgba(kTextGrey));
        // The text keeps 10 pixels free on each side and ends in an ellipsis when it is too long
        // for the row.
        p.drawText(QRectF(r).adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(rowFont).elidedText(items_[static_cast<size_t>(index)].text,
                                                     Qt::ElideRight, r.width() - 20));
    }
    if (!HasArrows())
        return;
    // Arrow strips: a chevron in the middle, faint when no rows remain that way.
    auto strip = [&](const QRect& area, bool up, bool live, bool held) {
        const QRectF band(0, area.top(), width(), kArrowHeight);
        p.fillRect(band, held ? QColor(0xD4, 0xEE, 0xF7) : QColor(0xF5, 0xF7, 0xF8));
        QPen pen(live ? QColor::fromRgba(kThemeBlue) : QColor(0xC9, 0xCE, 0xD1), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPointF c = QRectF(area).center();
        const qreal dy = up ? -2.5 : 2.5;
        p.drawPolyline(QPolygonF({c + QPointF(-5, -dy), c + QPointF(0, dy), c + QPointF(5, -dy)}));
    };
    strip(UpArrowRect(), true, first_ > 0, heldArrow_ < 0);
    // The up chevron is live while rows lie above the view and the down chevron while rows lie
    // below it. Each strip shows the held colour while its arrow is held.
    strip(DownArrowRect(), false, first_ + kVisibleRows<Count(), heldArrow_> 0);
}
