#include "ui/controls/NvrHeaderCtrl.h"

#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
} // namespace

CNvrHeaderCtrl::CNvrHeaderCtrl(QWidget* list, std::vector<Column> columns, int helpColumn)
    : QWidget(list), columns_(std::move(columns)), helpColumn_(helpColumn) {
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus); // Space on the header opens the help, as the icon does
    // Read as the help button it works as: the MAC column's title, and what the help says.
    setProperty("skarvelRole", static_cast<int>(QAccessible::Button));
    setAccessibleName(columns_[static_cast<size_t>(helpColumn_)].title);
    setAccessibleDescription(UiText("nvrsearch_04", "The MAC Address is on the back of your NVR."));
    ControlStyle::WatchInput();
}

QRect CNvrHeaderCtrl::HelpIconRect() const {
    int left = 0;
    for (int i = 0; i < helpColumn_; ++i)
        left += columns_[static_cast<size_t>(i)].width;
    const Column& c = columns_[static_cast<size_t>(helpColumn_)];
    const QFontMetrics fm(ControlStyle::ControlFont(14, true, ControlStyle::FarEastNow()));
    const int textWidth = fm.horizontalAdvance(c.title);
    const int x = left + (c.width + textWidth) / 2 + kIconGap;
    return QRect(x, (height() - kIconSize) / 2, kIconSize, kIconSize);
}

void CNvrHeaderCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(ControlStyle::kThemeBlue));
    p.setFont(ControlStyle::ControlFont(14, true, ControlStyle::FarEastNow()));
    p.setPen(Qt::white);
    int left = 0;
    for (const Column& c : columns_) {
        p.drawText(QRect(left, 0, c.width, height()), Qt::AlignCenter, c.title);
        left += c.width;
    }
    // The usual help picture is a blue disc, which would vanish into the blue header: here it
    // is drawn the other way round, a white disc with a blue mark.
    const QRect icon = HelpIconRect();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(icon).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont mark = ControlStyle::ControlFont(icon.height() - 4, true, false);
    p.setFont(mark);
    p.setPen(QColor::fromRgba(ControlStyle::kThemeBlue));
    p.drawText(icon, Qt::AlignCenter, QStringLiteral("?"));
    if (ControlStyle::ShowsFocus(this))
        ControlStyle::DrawFocusRing(p, QRectF(icon).adjusted(-3, -3, 3, 3), 3);
}

void CNvrHeaderCtrl::mousePressEvent(QMouseEvent* e) {
    pressedOnIcon_ = e->button() == Qt::LeftButton && HelpIconRect().contains(e->pos());
}

void CNvrHeaderCtrl::mouseReleaseEvent(QMouseEvent* e) {
    // Press and release both on the icon, like a button.
    if (pressedOnIcon_ && e->button() == Qt::LeftButton && HelpIconRect().contains(e->pos()))
        emit helpRequested();
    pressedOnIcon_ = false;
}

void CNvrHeaderCtrl::mouseMoveEvent(QMouseEvent* e) {
    setCursor(HelpIconRect().contains(e->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CNvrHeaderCtrl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit helpRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}
