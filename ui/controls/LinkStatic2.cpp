/*
 * Multi-line link. WrappedText breaks the text into the width left after the icon, and Layout
 * places the icon and the text block by the alignment. Painting and hit testing both use that
 * layout.
 */
#include "ui/controls/LinkStatic2.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceImages.h"
#include "ui/controls/WrappedText.h"

using namespace ControlStyle;

// The width available to the wrapped text: the widget's width minus the icon and its gap, or the
// whole width when there is no icon.
qreal CLinkStatic2::TextWidth() const {
    const QSize icon = IconSize();
    return width() - (icon.width() ? icon.width() + kIconGap : 0);
}

CLinkStatic2::Geometry CLinkStatic2::Layout(const WrappedText& text) const {
    Geometry g;
    const QSize icon = IconSize();
    const qreal iconPart = icon.width() ? icon.width() + kIconGap : 0;
    const QRectF ink = text.InkRect();
    // A single line is only as wide as its ink, while wrapped text takes the whole text column.
    // Example: a 16 px icon, a 6 px gap and a 100 px line in a 300 px centred label give a 122 px
    // block starting at x 89.
    const qreal blockWidth = iconPart + (text.LineCount() > 1 ? TextWidth() : ink.width());
    const qreal blockHeight = std::max<qreal>(text.Height(), icon.height());
    qreal x = 0;
    if (Alignment() & Qt::AlignHCenter)
        x = (width() - blockWidth) / 2;
    else if (Alignment() & Qt::AlignRight)
        x = width() - blockWidth;
    qreal y = 0;
    if (Alignment() & Qt::AlignVCenter)
        y = (height() - blockHeight) / 2;
    g.block = QRectF(x, y, blockWidth, blockHeight);
    // The icon sits beside the first line, centred on it.
    const QRectF first = text.FirstLineRect();
    const qreal firstCentre = y + first.height() / 2;
    g.icon = QRectF(x, firstCentre - icon.height() / 2.0, icon.width(), icon.height());
    g.textTop = y;
    // Single lines are laid out left-aligned and moved as a block; wrapped text keeps its own
    // per-line alignment inside the text column.
    g.text = QRectF(x + iconPart - (text.LineCount() > 1 ? 0 : ink.left()), y, TextWidth(),
                    text.Height());
    // With wrapped, centred text the icon moves in to stand right before the first line.
    if (text.LineCount() > 1)
        g.icon.moveLeft(g.text.left() + first.left() - iconPart);
    return g;
}

bool CLinkStatic2::HitsLink(const QPoint& pos) const {
    const WrappedText text(Text(), TextFont(), TextWidth(), Alignment());
    // The hit area is the laid-out block grown by 2 px on every side.
    return Layout(text).block.adjusted(-2, -2, 2, 2).contains(pos);
}

void CLinkStatic2::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    QFont f = TextFont();
    f.setUnderline(Hovering() || ShowsFocus(this));
    // The underlined font is used for measuring as well as drawing, so the line breaks match what
    // is drawn.
    const WrappedText probe(Text(), f, TextWidth(), Alignment());
    const bool oneLine = probe.LineCount() <= 1;
    // The probe wraps with the real alignment only to count the lines. A single line is re-wrapped
    // left-aligned so that Layout can move it as a block, while wrapped text is laid out from the
    // probe.
    const WrappedText text(Text(), f, TextWidth(), oneLine ? Qt::AlignLeft : Alignment());
    const Geometry g = Layout(oneLine ? text : probe);
    // The icon is skipped when there is none or when its rectangle has no size.
    if (Icon() && !g.icon.isEmpty())
        p.drawPixmap(g.icon.topLeft(), ResourceImages::ForWidget(Icon(), this, IconSize()));
    p.setPen(QColor::fromRgba(TextColour()));
    text.Draw(p, g.text.topLeft());
    if (ShowsFocus(this))
        DrawFocusRing(p, g.block.adjusted(-4, -3, 4, 3), 3);
}
