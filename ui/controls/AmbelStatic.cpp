/*
 * Paints the one-line label and turns an activation into a WM_TEXT_CLICKED post through Notify.
 * The underline, the tooltip and the focus ring are all decided again on each paint, from the
 * current hover state, focus and width.
 */
#include "ui/controls/AmbelStatic.h"

#include "core/wizard/Messages.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"

#include <QFontMetricsF>

using namespace ControlStyle;

CAmbelStatic::CAmbelStatic(QWidget* parent, const QString& text) : CDrawnStatic(parent, text) {
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CAmbelStatic::Activate() {
    Notify(WM_TEXT_CLICKED, 0, 0);
}

void CAmbelStatic::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    QFont f = TextFont();
    // The underline appears only on a clickable label that is hovered or shows keyboard focus, as
    // a cue that activation will post the message.
    if (Clickable() && (Hovering() || ShowsFocus(this)))
        f.setUnderline(true);
    p.setFont(f);
    p.setPen(QColor::fromRgba(TextColour()));
    const QFontMetricsF fm(f);
    const QString shown = fm.elidedText(Text(), Qt::ElideRight, width());
    // Set on every paint so it follows resizes: empty when elidedText left the text whole, the
    // full text once it was shortened.
    setToolTip(shown == Text() ? QString() : Text());
    p.drawText(rect(), static_cast<int>(Alignment()) | Qt::TextSingleLine, shown);
    if (ShowsFocus(this))
        DrawFocusRing(p, rect(), 3);
}
