/*
 * Link label built on CDrawnStatic. The base turns clicks and Space/Enter into Activate, which
 * notifies the page with WM_TEXT_CLICKED. Hit testing and painting here both work from the text's
 * own bounds.
 */
#include "ui/controls/HyperLink.h"

#include "core/wizard/Messages.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"

#include <QFontMetricsF>

using namespace ControlStyle;

CHyperLink::CHyperLink(QWidget* parent, const QString& text) : CDrawnStatic(parent, text) {
    SetTextColour(kThemeBlue);
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetClickable(true);
}

void CHyperLink::Activate() {
    Notify(WM_TEXT_CLICKED, 0, 0);
}

// Lays the text out with the label's alignment inside the widget and clips the result to the
// widget, so only the drawn words count as the link, not the empty rest of the label.
QRectF CHyperLink::TextRect() const {
    const QFontMetricsF fm(TextFont());
    const QRectF bounds = fm.boundingRect(QRectF(rect()), static_cast<int>(Alignment()), Text());
    return bounds.intersected(QRectF(rect()));
}

bool CHyperLink::HitsLink(const QPoint& pos) const {
    return TextRect().contains(pos);
}

void CHyperLink::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    QFont f = TextFont();
    f.setUnderline(Hovering() || ShowsFocus(this));
    p.setFont(f);
    p.setPen(QColor::fromRgba(TextColour()));
    p.drawText(rect(), static_cast<int>(Alignment()) | Qt::TextSingleLine, Text());
    // The focus ring is padded 4 px sideways and 2 px up and down around the text bounds.
    if (ShowsFocus(this))
        DrawFocusRing(p, TextRect().adjusted(-4, -2, 4, 2), 3);
}
