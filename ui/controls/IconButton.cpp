/*
 * Icon button on CAmbelButton. PaintButton draws a tint chosen by state, then the icon for the
 * current state, then the focus ring.
 */
#include "ui/controls/IconButton.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceImages.h"

#include <QPainter>

using namespace ControlStyle;

CIconButton::CIconButton(QWidget* parent, int controlId, int iconId, const QString& tooltip)
    : CAmbelButton(parent, controlId) {
    SetImage(Normal, iconId);
    SetTooltip(tooltip);
}

// The tooltip becomes the accessible name only while no name has been set, so a name given
// explicitly is kept.
void CIconButton::SetTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    if (accessibleName().isEmpty())
        setAccessibleName(tooltip);
}

void CIconButton::PaintButton(QPainter& p) {
    const QRectF r = rect();
    const int state = StateIndex();
    if (state == Hover || state == Pressed) {
        p.setPen(IsToggle() && isChecked() ? QPen(QColor::fromRgba(kThemeBlue), 1.0)
                                           : QPen(Qt::NoPen));
        p.setBrush(state == Pressed && !isChecked() ? QColor(0xD4, 0xEE, 0xF7)
                                                    : QColor::fromRgba(kHoverTint));
        // The half-pixel inset puts the 1 px outline on pixel centres inside the rectangle.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    // A state with no image of its own falls back to the normal image.
    int id = Image(state);
    if (!id)
        id = Image(Normal);
    const QSize natural = ResourceImages::LogicalSize(id);
    if (natural.isValid()) {
        // Each side is capped at the button's side on its own; for example, a 32×32 icon in a
        // 24×40 button draws at 24×32.
        const QSize size = natural.boundedTo(rect().size());
        const QPixmap pix = ResourceImages::ForWidget(id, this, size);
        p.save();
        // Without a disabled picture, the normal icon is drawn at half opacity; save/restore keeps
        // that opacity off the focus ring.
        if (state == Disabled && !Image(Disabled))
            p.setOpacity(0.5);
        p.drawPixmap(
            QPointF(r.center().x() - size.width() / 2.0, r.center().y() - size.height() / 2.0),
            pix);
        p.restore();
    }
    if (ShowsFocus(this))
        DrawFocusRing(p, r);
}
