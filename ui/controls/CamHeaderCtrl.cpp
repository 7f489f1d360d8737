/*
 * Paints the header strip: the column titles are laid left to right, each in a cell of its own
 * width, in white text on the theme blue.
 */
#include "ui/controls/CamHeaderCtrl.h"

#include "ui/controls/ControlStyle.h"

#include <QPainter>

CCamHeaderCtrl::CCamHeaderCtrl(QWidget* list, std::vector<Column> columns)
    : QWidget(list), columns_(std::move(columns)) {}

void CCamHeaderCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ControlStyle::kThemeBlue));
    p.setFont(ControlStyle::ControlFont(14, true, ControlStyle::FarEastNow()));
    p.setPen(Qt::white);
    int left = 0;
    for (const Column& c : columns_) {
        // Each title sits 4 px in from its column's left edge, and the cell is narrowed by the
        // same 4 px.
        p.drawText(QRect(left + 4, 0, c.width - 4, height()), c.alignment | Qt::AlignVCenter,
                   c.title);
        left += c.width;
    }
}
