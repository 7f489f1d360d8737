/*
 * Implements a drawn drop-down holding up to capacity_ items of text and value. It paints the
 * chosen item in a rounded frame with a chevron and opens a CComboBoxList popup, which is built
 * lazily on the window and dropped by ResetContent. A pick in the list comes back as a
 * WM_COMBO_SELECTED WizEvent. event() turns it, like the arrow and type-ahead keys, into Choose,
 * which shows the choice and posts the same message to the page. Selection changes go through
 * RefreshAccessible, which updates skarvelValue and announces the new value.
 */
#include "ui/controls/AmbelComboBox.h"

#include "core/wizard/Messages.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ListAccessible.h"
#include "ui/controls/MemDC.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace ControlStyle;

CAmbelComboBox::CAmbelComboBox(QWidget* parent) : QWidget(parent) {
    WatchInput();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("skarvelRole", static_cast<int>(QAccessible::ComboBox));
}

// The list is created on the window rather than under this control, so it is deleted here
// explicitly.
CAmbelComboBox::~CAmbelComboBox() {
    delete list_.data();
}

bool CAmbelComboBox::AddString(const QString& text, int value) {
    if (Count() >= capacity_)
        return false;
    items_.push_back({text, value});
    return true;
}

void CAmbelComboBox::ResetContent() {
    items_.clear();
    current_ = -1;
    delete list_.data(); // built anew, with the new items, on the next drop-down
    RefreshAccessible();
    update();
}

QString CAmbelComboBox::ItemText(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].text : QString();
}

void CAmbelComboBox::SetCurSel(int index) {
    // Out-of-range indexes, including -1, clear the selection instead of being clamped.
    current_ = index >= 0 && index < Count() ? index : -1;
    RefreshAccessible();
    update();
}

void CAmbelComboBox::SetFontSize(int pixels) {
    fontSize_ = pixels;
    update();
}

void CAmbelComboBox::SetFarEast(bool on) {
    farEast_ = on;
    update();
}

void CAmbelComboBox::RefreshAccessible() {
    // Screen readers read a drop-down's value: the chosen item.
    const QString value = ItemText(current_);
    // Nothing is announced unless the shown text changes, so re-selecting the same item, or
    // another with identical text, stays silent.
    if (property("skarvelValue").toString() == value)
        return;
    setProperty("skarvelValue", value);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, value);
        QAccessible::updateAccessibility(&changed);
        ListAccessible::NotifyCurrentRow(this);
    }
}

bool CAmbelComboBox::DroppedDown() const {
    return list_ && list_->isVisible();
}

void CAmbelComboBox::ShowDropDown() {
    if (DroppedDown() || items_.empty())
        return;
    // The list is hosted by the top-level window rather than this control's parent. A control that
    // is itself a window uses its parent instead, and with neither nothing opens.
    QWidget* host = window() != this ? window() : parentWidget();
    if (!host)
        return;
    if (!list_) {
        list_ = new CComboBoxList(host, this, std::max(20, height() - 6));
        list_->SetCapacity(capacity_);
        list_->SetItems(items_);
        // Closing gives focus back only if the control is still visible, and repaints to drop the
        // lit frame.
        connect(list_, &CComboBoxList::closed, this, [this](int) {
            if (isVisible())
                setFocus(Qt::PopupFocusReason);
            update();
        });
    }
    // The list is kept between drop-downs, so its highlight is reset to the current choice each
    // time.
    list_->SetCurrent(current_);
    list_->Popup(this);
    update();
}

// Ignores out-of-range indexes. Otherwise it shows the choice and posts WM_COMBO_SELECTED with the
// index to the notify target or the parent.
void CAmbelComboBox::Choose(int index) {
    if (index < 0 || index >= Count())
        return;
    SetCurSel(index);
    QObject* target = notifyTarget_ ? notifyTarget_.data() : parentWidget();
    PostWizMessage(target, WM_COMBO_SELECTED, index);
}

bool CAmbelComboBox::event(QEvent* e) {
    // The list reports its choice to us; we show it and pass it on to the page.
    if (e->type() == WizEvent::Type()) {
        auto* m = static_cast<WizEvent*>(e);
        if (m->message == WM_COMBO_SELECTED)
            Choose(static_cast<int>(m->wParam));
        return true;
    }
    return QWidget::event(e);
}

void CAmbelComboBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        ShowDropDown();
    }
    e->accept();
}

void CAmbelComboBox::keyPressEvent(QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        ShowDropDown();
        break;
    case Qt::Key_Down:
        // Alt+Down opens the list. Plain Down and Up step the choice and stop at the ends without
        // wrapping.
        if (alt)
            ShowDropDown();
        else if (current_ + 1 < Count())
            Choose(current_ + 1);
        break;
    case Qt::Key_Up:
        if (current_ > 0)
            Choose(current_ - 1);
        break;
    default: {
        // Typed characters search the item texts unless Ctrl or Alt is held. With no match, the
        // key is passed on to QWidget, and a match that is already current posts nothing.
        const int found = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)
                              ? -1
                              : typeAhead_.Key(e->text(), Count(), current_,
                                               [this](int i) { return ItemText(i); });
        if (found < 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        if (found != current_)
            Choose(found);
        break;
    }
    }
    e->accept();
}

void CAmbelComboBox::wheelEvent(QWheelEvent* e) {
    // A closed drop-down ignores the wheel, so scrolling over a page never changes a choice.
    e->ignore();
}

void CAmbelComboBox::enterEvent(QEnterEvent* e) {
    hovering_ = isEnabled();
    update();
    QWidget::enterEvent(e);
}

void CAmbelComboBox::leaveEvent(QEvent* e) {
    hovering_ = false;
    update();
    QWidget::leaveEvent(e);
}

void CAmbelComboBox::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void CAmbelComboBox::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

void CAmbelComboBox::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The frame is lit blue while hovered, open or showing keyboard focus, and grey otherwise.
    const bool lit = hovering_ || DroppedDown() || ShowsFocus(this);
    p.setPen(QPen(lit ? QColor::fromRgba(kThemeBlue) : QColor::fromRgba(kFrameGrey), 1.0));
    p.setBrush(isEnabled() ? QColor(Qt::white) : QColor(0xF2, 0xF4, 0xF5));
    p.drawRoundedRect(frame, 4, 4);

    // The chevron: a small "v" in theme blue at the right end.
    const qreal cx = width() - 16, cy = height() / 2.0;
    QPen chevron(QColor::fromRgba(kThemeBlue), 1.6);
    chevron.setCapStyle(Qt::RoundCap);
    chevron.setJoinStyle(Qt::RoundJoin);
    p.setPen(chevron);
    p.drawPolyline(
        QPolygonF({QPointF(cx - 5, cy - 2.5), QPointF(cx, cy + 2.5), QPointF(cx + 5, cy - 2.5)}));

    const QFont f = ControlFont(fontSize_, false, farEast_);
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(QColor::fromRgba(kTextGrey));
    // The text starts 10 pixels in and stops 30 before the right edge, leaving room for the
    // chevron centred 16 from that edge.
    const QRectF textRect(10, 0, width() - 10 - 30, height());
    const QString shown = fm.elidedText(ItemText(current_), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // A choice cut short is still readable whole, on hovering.
    const QString tip = shown == ItemText(current_) ? QString() : ItemText(current_);
    if (toolTip() != tip)
        setToolTip(tip);
    if (ShowsFocus(this))
        DrawFocusRing(p, rect(), 4);
}
