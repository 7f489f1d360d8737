/*
 * Picture button with its own mouse, key, hover and focus handling. Each of these paths ends in
 * Activate, which posts the pop-up message. Every state change repaints, so the tint and the focus
 * ring follow the state.
 */
#include "ui/controls/ImageButton.h"

#include "core/wizard/Messages.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceImages.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace ControlStyle;

CImageButton::CImageButton(QWidget* parent, int popupKind, int imageId,
                           const QString& accessibleName)
    : QWidget(parent), kind_(popupKind), image_(imageId) {
    WatchInput();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setProperty("skarvelRole", static_cast<int>(QAccessible::Button));
}

void CImageButton::Activate() {
    // If the target that was set has been destroyed, the QPointer reads null and the message goes
    // to the parent widget instead.
    QObject* target = notifyTarget_ ? notifyTarget_.data() : parentWidget();
    PostWizMessage(target, WM_WIZ_POPUP, kind_, 0);
}

void CImageButton::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    if (hovering_ || ShowsFocus(this)) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHoverTint));
        p.drawEllipse(QRectF(rect()));
    }
    const QSize natural = ResourceImages::LogicalSize(image_);
    // The picture keeps its natural size, capped at the widget's size; when no natural size is
    // known, it fills the widget.
    const QSize s = natural.isValid() ? natural.boundedTo(size()) : size();
    p.drawPixmap(QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0),
                 ResourceImages::ForWidget(image_, this, s));
    if (ShowsFocus(this))
        DrawFocusRing(p, rect(), height() / 2.0);
}

// Only a left press arms the click; presses with other buttons are accepted but ignored.
void CImageButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    e->accept();
}

void CImageButton::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs both the press and the release on the button. A release outside it does
    // nothing, and so does a release after the pointer has left, because leaveEvent clears
    // pressed_.
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Activate();
    pressed_ = false;
    e->accept();
}

void CImageButton::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Auto-repeat is skipped, so holding the key down posts the pop-up message once.
    if (!e->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Activate();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CImageButton::enterEvent(QEnterEvent* e) {
    // A disabled button shows no hover tint.
    hovering_ = isEnabled();
    update();
    QWidget::enterEvent(e);
}

void CImageButton::leaveEvent(QEvent* e) {
    hovering_ = false;
    pressed_ = false;
    update();
    QWidget::leaveEvent(e);
}

void CImageButton::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void CImageButton::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}
