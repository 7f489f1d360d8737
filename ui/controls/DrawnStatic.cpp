/*
 * Paints a text label that can be switched into a link. In clickable mode the label takes the
 * focus, tracks the mouse, has the Link role, and calls Activate on a left press followed by a
 * release over the link, or on Space or Enter. Notify posts to notifyTarget_ when one is set and
 * otherwise to the parent widget.
 */
#include "ui/controls/DrawnStatic.h"

#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"

#include <cmath>

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace ControlStyle;

CDrawnStatic::CDrawnStatic(QWidget* parent, const QString& text) : QWidget(parent), text_(text) {
    WatchInput();
    setAccessibleName(text);
    setProperty("skarvelRole", static_cast<int>(QAccessible::StaticText));
}

void CDrawnStatic::SetText(const QString& text) {
    if (text == text_)
        return;
    const bool wasEmpty = text_.isEmpty();
    text_ = text;
    // Screen readers are given SpokenText of the new text, while the constructor gives them the
    // raw text.
    setAccessibleName(SpokenText(text));
    update();
    // An error line is announced as it appears or changes, and withdrawn when it empties.
    if (property("skarvelRole").toInt() == QAccessible::AlertMessage && isVisible() &&
        !(wasEmpty && text.isEmpty())) {
        QAccessibleEvent shown(this, text.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void CDrawnStatic::SetTextColour(QRgb argb) {
    colour_ = argb;
    update();
}

void CDrawnStatic::SetFontSize(int pixels) {
    fontSize_ = pixels;
    update();
}

void CDrawnStatic::SetBold(bool bold) {
    bold_ = bold;
    update();
}

void CDrawnStatic::SetFontFace(const QString& face) {
    face_ = face;
    update();
}

void CDrawnStatic::SetFarEast(bool on) {
    farEast_ = on;
    update();
}

void CDrawnStatic::SetAlignment(Qt::Alignment a) {
    alignment_ = a;
    update();
}

QFont CDrawnStatic::TextFont() const {
    return ControlFont(fontSize_, bold_, farEast_, face_);
}

int CDrawnStatic::TextWidth() const {
    return static_cast<int>(std::ceil(QFontMetricsF(TextFont()).horizontalAdvance(text_)));
}

void CDrawnStatic::SetClickable(bool on) {
    clickable_ = on;
    // Only clickable labels take the focus and receive mouse moves without a button held.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    setMouseTracking(on);
    setProperty("skarvelRole", static_cast<int>(on ? QAccessible::Link : QAccessible::StaticText));
    // Turning clickable off removes any hand cursor left from hovering.
    if (!on)
        unsetCursor();
}

bool CDrawnStatic::HitsLink(const QPoint&) const {
    // Here every point of the label counts as the link.
    return true;
}

void CDrawnStatic::Notify(int message, qintptr wParam, qintptr lParam) {
    // With no target set, the message goes to the parent widget.
    QObject* target = notifyTarget_ ? notifyTarget_.data() : parentWidget();
    PostWizMessage(target, message, wParam, lParam);
}

void CDrawnStatic::SetHover(bool on) {
    if (on == hovering_)
        return;
    hovering_ = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void CDrawnStatic::mousePressEvent(QMouseEvent* e) {
    if (clickable_ && e->button() == Qt::LeftButton && HitsLink(e->position().toPoint())) {
        pressed_ = true;
        e->accept();
        return;
    }
    // Clicks on plain text fall through to the page (which may be dragged by its background).
    e->ignore();
}

void CDrawnStatic::mouseReleaseEvent(QMouseEvent* e) {
    if (pressed_ && e->button() == Qt::LeftButton) {
        pressed_ = false;
        // The press is always consumed, but Activate runs only when the release is still over the
        // link.
        if (HitsLink(e->position().toPoint()))
            Activate();
        e->accept();
        return;
    }
    e->ignore();
}

void CDrawnStatic::mouseMoveEvent(QMouseEvent* e) {
    if (clickable_)
        SetHover(HitsLink(e->position().toPoint()));
    // Moves are passed on so that the page also sees them.
    e->ignore();
}

void CDrawnStatic::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Auto-repeated keys are ignored, so holding Space activates only once.
    if (clickable_ && !e->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Activate();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CDrawnStatic::enterEvent(QEnterEvent* e) {
    // A disabled label shows no hover when the mouse enters it.
    if (clickable_ && isEnabled())
        SetHover(HitsLink(e->position().toPoint()));
    QWidget::enterEvent(e);
}

void CDrawnStatic::leaveEvent(QEvent* e) {
    SetHover(false);
    // Leaving cancels a pending press, so coming back and releasing activates nothing.
    pressed_ = false;
    QWidget::leaveEvent(e);
}

void CDrawnStatic::focusInEvent(QFocusEvent* e) {
    // Focus changes repaint the label so that its painted look can follow ShowsFocus.
    update();
    QWidget::focusInEvent(e);
}

void CDrawnStatic::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}
