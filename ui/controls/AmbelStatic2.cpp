/*
 * Paints a wrapped multi-line label, shrinking the font when the wrapped text would overflow, and
 * places the block by its vertical alignment.
 */
#include "ui/controls/AmbelStatic2.h"

#include "ui/controls/MemDC.h"
#include "ui/controls/WrappedText.h"

CAmbelStatic2::CAmbelStatic2(QWidget* parent, const QString& text) : CDrawnStatic(parent, text) {}

void CAmbelStatic2::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const QFont base = TextFont();
    // The smallest size FitFont may pick is three pixels below the base; for example, a 14 px base
    // allows down to 11 px.
    const QFont f = WrappedText::FitFont(Text(), base, size(), base.pixelSize() - 3);
    const WrappedText text(Text(), f, width(), Alignment());
    qreal y = 0;
    if (Alignment() & Qt::AlignVCenter)
        y = std::max<qreal>(0, (height() - text.Height()) / 2);
    else if (Alignment() & Qt::AlignBottom)
        y = std::max<qreal>(0, height() - text.Height());
    p.setPen(QColor::fromRgba(TextColour()));
    text.Draw(p, QPointF(0, y));
}
