/*
 * Draws a page title in theme blue at 32 pixels. While the title is wider than the widget,
 * FittedFont shrinks the font one pixel at a time, to no less than 18; paintEvent draws one line
 * if that fits and wraps the text otherwise.
 */
#include "ui/controls/TitleStatic.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/WrappedText.h"

#include <QFontMetricsF>

CTitleStatic::CTitleStatic(QWidget* parent, const QString& text) : CDrawnStatic(parent, text) {
    SetTextColour(ControlStyle::kThemeBlue);
    SetFontSize(32);
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QFont CTitleStatic::FittedFont() const {
    QFont f = TextFont();
    // The loop stops at the first size that fits, or at 18.
    while (f.pixelSize() > 18 && QFontMetricsF(f).horizontalAdvance(Text()) > width())
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

void CTitleStatic::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const QFont f = FittedFont();
    p.setPen(QColor::fromRgba(TextColour()));
    p.setFont(f);
    if (QFontMetricsF(f).horizontalAdvance(Text()) <= width()) {
        p.drawText(rect(), static_cast<int>(Alignment()) | Qt::TextSingleLine, Text());
        return;
    }
    const WrappedText text(Text(), f, width(), Alignment());
    // Vertically centred text that is taller than the widget starts at the top instead of above
    // it.
    const qreal y = (Alignment() & Qt::AlignVCenter) ? (height() - text.Height()) / 2 : 0;
    text.Draw(p, QPointF(0, std::max<qreal>(0, y)));
}
