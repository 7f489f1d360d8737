/*
 * One-line link on CDrawnStatic. LinkRect measures the icon plus the text and places them by the
 * horizontal alignment. Hit testing and painting both use LinkRect, so the clickable area matches
 * what is drawn. Activate posts the pop-up message with the stored kind.
 */
#include "ui/controls/LinkStatic.h"

#include "core/wizard/Messages.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceImages.h"

#include <QFontMetricsF>

using namespace ControlStyle;

CLinkStatic::CLinkStatic(QWidget* parent, int popupKind, const QString& text, int iconId)
    : CDrawnStatic(parent, text), kind_(popupKind), icon_(iconId) {
    SetTextColour(kThemeBlue);
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetClickable(true);
}

void CLinkStatic::SetIcon(int iconId) {
    icon_ = iconId;
    update();
}

void CLinkStatic::Activate() {
    Notify(WM_WIZ_POPUP, kind_, 0);
}

QSize CLinkStatic::IconSize() const {
    if (!icon_)
        return {0, 0};
    const QSize s = ResourceImages::LogicalSize(icon_);
    // Icons are capped at a square the height of the widget; an image with no valid size gives no
    // icon.
    return s.isValid() ? s.boundedTo(QSize(height(), height())) : QSize(0, 0);
}

QRectF CLinkStatic::LinkRect() const {
    const QSize icon = IconSize();
    const qreal iconPart = icon.width() ? icon.width() + kIconGap : 0;
    const qreal textWidth = QFontMetricsF(TextFont()).horizontalAdvance(Text());
    // Example: a 16 px icon, a 6 px gap and 80 px of text make 102 px. In a 200 px label this
    // starts at 49 when centred and at 98 when right-aligned. The width never exceeds the
    // widget's.
    const qreal w = std::min<qreal>(width(), iconPart + textWidth);
    qreal x = 0;
    if (Alignment() & Qt::AlignHCenter)
        x = (width() - w) / 2;
    else if (Alignment() & Qt::AlignRight)
        x = width() - w;
    return QRectF(x, 0, w, height());
}

bool CLinkStatic::HitsLink(const QPoint& pos) const {
    return LinkRect().contains(pos);
}

void CLinkStatic::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const QRectF link = LinkRect();
    const QSize icon = IconSize();
    qreal x = link.left();
    if (icon.width()) {
        p.drawPixmap(QPointF(x, (height() - icon.height()) / 2.0),
                     ResourceImages::ForWidget(icon_, this, icon));
        x += icon.width() + kIconGap;
    }
    QFont f = TextFont();
    f.setUnderline(Hovering() || ShowsFocus(this));
    p.setFont(f);
    p.setPen(QColor::fromRgba(TextColour()));
    const QFontMetricsF fm(f);
    // The text fills the space from after the icon to the link's right edge, and is elided with an
    // ellipsis when the label is too narrow.
    const QRectF textRect(x, 0, link.right() - x, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(Text(), Qt::ElideRight, textRect.width()));
    if (ShowsFocus(this))
        DrawFocusRing(p, link, 3);
}
