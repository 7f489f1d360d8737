/*
 * Draws a row of page dots and keeps the widget's accessible name in step with it. Each setter
 * stores its value, with count and gap kept at zero or more and radius at one or more, then calls
 * Refresh, which renames the widget and schedules a repaint. paintEvent reads the same four
 * fields, and Filled decides each dot's look. RowWidth gives the width the dots need, from the
 * same spacing rule that paintEvent uses.
 */
#include "ui/controls/PageIndicator.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"

#include <QAccessible>

CPageIndicator::CPageIndicator(QWidget* parent) : QWidget(parent) {
    // The dots take no clicks, so presses reach whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("skarvelRole", static_cast<int>(QAccessible::Indicator));
    Refresh();
}

void CPageIndicator::SetCount(int count) {
    // Never negative, which Refresh's clamp needs, because std::clamp requires its low bound not
    // to exceed its high one.
    count_ = std::max(0, count);
    Refresh();
}

void CPageIndicator::SetPosition(int position) {
    position_ = position;
    Refresh();
}

void CPageIndicator::SetRadius(int radius) {
    radius_ = std::max(1, radius);
    Refresh();
}

void CPageIndicator::SetGap(int gap) {
    gap_ = std::max(0, gap);
    Refresh();
}

// With the defaults (4 dots, radius 5, gap 10) the width is 4 × 10 + 3 × 10 = 70, and no dots give
// 0.
int CPageIndicator::RowWidth() const {
    return count_ > 0 ? count_ * 2 * radius_ + (count_ - 1) * gap_ : 0;
}

void CPageIndicator::Refresh() {
    // Only the name is clamped: position 7 of 4 reads "4 / 4", while Filled still uses the raw
    // position.
    setAccessibleName(QStringLiteral("%1 / %2").arg(std::clamp(position_, 0, count_)).arg(count_));
    update();
}

void CPageIndicator::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const QColor grey = QColor::fromRgba(ControlStyle::kDotGrey);
    const qreal d = 2.0 * radius_;
    for (int i = 0; i < count_; ++i) {
        // The half-pixel inset and the diameter less one keep the 1-pixel outline inside the 2 ×
        // radius box: dot 3 at the defaults spans x 60.5 to 69.5.
        const QRectF dot(i * (gap_ + d) + 0.5, 0.5, d - 1, d - 1);
        if (Filled(i)) {
            p.setPen(Qt::NoPen);
            p.setBrush(grey);
        } else {
            p.setPen(QPen(grey, 1.0));
            p.setBrush(Qt::white);
        }
        p.drawEllipse(dot);
    }
}
