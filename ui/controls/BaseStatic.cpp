/*
 * Draws a rounded box with an optional heading line (marker, then prefix) and wrapped body text
 * below it. Each setter stores its string or colour and repaints. SetPrefix also refreshes the
 * accessible name, because SpokenText reads the prefix ahead of the text.
 */
#include "ui/controls/BaseStatic.h"

#include "ui/controls/MemDC.h"
#include "ui/controls/WrappedText.h"

#include <QFontMetricsF>

namespace {
// Inner padding between the box edge and the content, applied on both sides of each axis.
constexpr qreal kPadX = 14;
constexpr qreal kPadY = 10;
} // namespace

CBaseStatic::CBaseStatic(QWidget* parent, const QString& text) : CDrawnStatic(parent, text) {}

void CBaseStatic::SetPrefix(const QString& prefix, QRgb colour) {
    prefix_ = prefix;
    prefixColour_ = colour;
    RefreshAccessibleName();
    update();
}

void CBaseStatic::SetMarker(const QString& marker, QRgb colour) {
    marker_ = marker;
    markerColour_ = colour;
    update();
}

void CBaseStatic::SetBoxColour(QRgb argb) {
    boxColour_ = argb;
    update();
}

QString CBaseStatic::SpokenText(const QString& text) const {
    // For example, prefix "Note:" and text "Save first" are spoken as "Note: Save first"; with no
    // prefix the text is spoken as is.
    return prefix_.isEmpty() ? text : prefix_ + QLatin1Char(' ') + text;
}

void CBaseStatic::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(boxColour_));
    p.drawRoundedRect(QRectF(rect()), 4, 4);

    const QRectF inner = QRectF(rect()).adjusted(kPadX, kPadY, -kPadX, -kPadY);
    qreal y = inner.top();
    const QFont base = TextFont();
    // The heading line is drawn when either the marker or the prefix is set, and takes the bold
    // font's height plus 4 px away from the body's room.
    if (!marker_.isEmpty() || !prefix_.isEmpty()) {
        QFont head = base;
        head.setBold(true);
        const QFontMetricsF fm(head);
        qreal x = inner.left();
        const qreal baseline = y + fm.ascent();
        p.setFont(head);
        if (!marker_.isEmpty()) {
            p.setPen(QColor::fromRgba(markerColour_));
            p.drawText(QPointF(x, baseline), marker_);
            // The prefix follows the marker after a 4 px gap; with no marker it starts at the
            // inner left edge.
            x += fm.horizontalAdvance(marker_) + 4;
        }
        p.setPen(QColor::fromRgba(prefixColour_));
        p.drawText(QPointF(x, baseline), prefix_);
        y += fm.height() + 4;
    }
    // The body gets only the height left below the heading, and FitFont may shrink it by up to
    // three pixels to fit there.
    const QSizeF room(inner.width(), inner.bottom() - y);
    const QFont f = WrappedText::FitFont(Text(), base, room, base.pixelSize() - 3);
    const WrappedText text(Text(), f, inner.width(), Alignment());
    p.setPen(QColor::fromRgba(TextColour()));
    text.Draw(p, QPointF(inner.left(), y));
}
