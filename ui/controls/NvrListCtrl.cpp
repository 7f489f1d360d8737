/*
 * Draws the recorder list itself. Rows live in rows_, a hidden QScrollBar holds the scroll offset,
 * and the header and drawn scroll bar are child widgets laid out in resizeEvent. A row's position
 * is always RowsTop() + index × kRowHeight − scroll value, so painting, hit tests, RadioRect and
 * the accessibility rectangles agree. Adding, clearing or resizing recomputes the scroll range.
 * CheckRow sets the checked state and sends accessibility notices; CheckAndNotify, used for user
 * choices, also scrolls the row into view and posts WM_LIST_ROW_CHECKED to the parent page.
 */
#include "ui/controls/NvrListCtrl.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ListAccessible.h"
#include "ui/controls/ListCtrlVScrollbar.h"
#include "ui/controls/NvrHeaderCtrl.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Column widths in pixels, left to right, totalling 625. Column 1 is the radio cell, 3 the number,
// 5 the IP and 7 the MAC; the others carry no text.
constexpr int kWidths[] = {60, 40, 25, 40, 30, 200, 20, 210};
// Must match the number of entries in kWidths, since both loops over columns index it.
constexpr int kColumns = 8;
constexpr int kRadioSize = 25;
constexpr int kScrollbarWidth = 14;
constexpr QRgb kRowLine = 0xFFE3E7EA;
constexpr QRgb kRowText = 0xFF484848;
} // namespace

CNvrListCtrl::CNvrListCtrl(QWidget* page) : QWidget(page) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(UiText("nvrsearch_01", "Select your NVR device"));
    ControlStyle::WatchInput();
    std::vector<CNvrHeaderCtrl::Column> columns;
    // Only columns 3, 5 and 7 get titles, matching the cells paintEvent fills.
    const QString titles[kColumns] = {{},
                                      {},
                                      {},
                                      QStringLiteral("No."),
                                      {},
                                      UiText("IP Address", "IP Address"),
                                      {},
                                      UiText("Mac Address", "Mac Address")};
    for (int i = 0; i < kColumns; ++i)
        columns.push_back({kWidths[i], titles[i]});
    // Column 7 is the MAC column, beside whose title the header places its help icon.
    header_ = new CNvrHeaderCtrl(this, std::move(columns), 7);
    connect(header_, &CNvrHeaderCtrl::helpRequested, this,
            [this] { PostWizMessage(parentWidget(), WM_WIZ_POPUP, POPUP_MAC_DISPLAY); });
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->hide(); // the drawn bar below stands in for it
    scroll_->setSingleStep(kRowHeight);
    // Any change of value repaints the rows, whether it comes from the drawn bar, the wheel or
    // EnsureVisible.
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    scrollbar_ = new CListCtrlVScrollbar(this, scroll_);
}

void CNvrListCtrl::resizeEvent(QResizeEvent*) {
    header_->setGeometry(0, 0, width(), kHeaderHeight);
    // The drawn bar runs down the right edge below the header, never over it.
    scrollbar_->setGeometry(width() - kScrollbarWidth, kHeaderHeight, kScrollbarWidth,
                            height() - kHeaderHeight);
    // The view height changed, so the range and the bar's visibility must follow.
    UpdateScrollRange();
}

void CNvrListCtrl::Clear() {
    rows_.clear();
    UpdateScrollRange();
    update();
}

void CNvrListCtrl::AddRow(const RecorderRow& row) {
    // New rows arrive unchecked; choosing one is left to CheckRow or the user.
    rows_.push_back({row, false});
    UpdateScrollRange();
    update();
}

void CNvrListCtrl::CheckRow(int index) {
    // A recorder nothing may be sent to is shown, never chosen.
    if (index >= 0 && index < RowCount() && !Row(index).unusable.empty())
        return;
    const int before = CheckedRow();
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].checked = static_cast<int>(i) == index;
    update();
    // Notices go out only on a real change: the old and new checked rows (either may be -1), then
    // the current row.
    if (before == CheckedRow())
        return;
    ListAccessible::NotifyRowChecked(this, before);
    ListAccessible::NotifyRowChecked(this, CheckedRow());
    ListAccessible::NotifyCurrentRow(this);
}

int CNvrListCtrl::CheckedRow() const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].checked)
            return static_cast<int>(i);
    return -1;
}

void CNvrListCtrl::CheckAndNotify(int index) {
    // Repeats CheckRow's guard so an unusable row neither scrolls nor posts a message.
    if (index >= 0 && index < RowCount() && !Row(index).unusable.empty())
        return;
    CheckRow(index);
    EnsureVisible(index);
    PostWizMessage(parentWidget(), WM_LIST_ROW_CHECKED, index);
}

void CNvrListCtrl::UpdateScrollRange() {
    // Example: 10 rows are 440 pixels; a list 253 high has a 220-pixel view, so the range is
    // 0..220 and a page is 220.
    const int content = RowCount() * kRowHeight;
    const int view = height() - kHeaderHeight;
    // The page step stays at least 1 even when the list is no taller than its header.
    scroll_->setPageStep(std::max(view, 1));
    scroll_->setRange(0, std::max(0, content - view));
    // The bar shows only when there is something to scroll; the rows then reach the border.
    scrollbar_->setVisible(scroll_->maximum() > 0);
    scrollbar_->update();
}

void CNvrListCtrl::EnsureVisible(int index) {
    // Scrolls as little as needed: with value 0 and view 220, row 7 (308 to 352) sets the value to
    // 132; index -1 asks for -44, which the scroll bar clamps to 0.
    const int top = index * kRowHeight;
    const int view = height() - kHeaderHeight;
    if (top < scroll_->value())
        scroll_->setValue(top);
    else if (top + kRowHeight > scroll_->value() + view)
        scroll_->setValue(top + kRowHeight - view);
}

int CNvrListCtrl::ColumnLeft(int column) const {
    // Sums the earlier columns' widths: column 3 starts at 125.
    int left = 0;
    for (int i = 0; i < column; ++i)
        left += kWidths[i];
    return left;
}

QRect CNvrListCtrl::RadioRect(int index) const {
    const int top = RowsTop() + index * kRowHeight - scroll_->value();
    // Centres the 25-pixel radio in its 40-pixel cell: left = 60 + 7 = 67, and 9 pixels below the
    // row's top.
    const int left = ColumnLeft(kRadioColumn) + (kWidths[kRadioColumn] - kRadioSize) / 2;
    return QRect(left, top + (kRowHeight - kRadioSize) / 2, kRadioSize, kRadioSize);
}

QString CNvrListCtrl::AccessibleRowName(int row) const {
    const RecorderRow& r = Row(row);
    const QString name = QStringLiteral("%1, %2 %3, %4 %5")
                             .arg(r.number)
                             .arg(UiText("IP Address", "IP Address"),
                                  QString::fromStdString(r.address),
                                  UiText("Mac Address", "Mac Address"),
                                  QString::fromStdString(r.mac));
    // The reason a row cannot be chosen is appended, matching the tooltip shown to mouse users.
    return r.unusable.empty() ? name : name + QStringLiteral(", ") + QString::fromStdString(r.unusable);
}

QRect CNvrListCtrl::AccessibleRowRect(int row) const {
    // A full-width strip in list coordinates, shifted by the scroll offset; ListRowAccessible maps
    // it to the screen.
    return QRect(0, RowsTop() + row * kRowHeight - scroll_->value(), width(), kRowHeight);
}

bool CNvrListCtrl::AccessibleRowChecked(int row) const {
    // The index is not range-checked here; ListRowAccessible calls this only after isValid has
    // passed.
    return rows_[static_cast<size_t>(row)].checked;
}

void CNvrListCtrl::AccessibleToggleRow(int row) {
    // Toggling a row takes the same path as a click, message to the page included.
    if (row >= 0 && row < RowCount())
        CheckAndNotify(row);
}

void CNvrListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // When the bar shows, rows end at its left edge; otherwise they reach the border.
    const int gutter = scrollbar_->isVisibleTo(this) ? kScrollbarWidth : 0;
    const QRect rowsArea(0, RowsTop(), width() - gutter, height() - RowsTop());
    p.fillRect(rowsArea, Qt::white);
    // Clipping keeps rows that are partly scrolled out from painting over the header or the bar.
    p.setClipRect(rowsArea);
    p.setFont(ControlStyle::ControlFont(14, false, ControlStyle::FarEastNow()));
    const int checked = CheckedRow();
    for (int i = 0; i < RowCount(); ++i) {
        const int top = RowsTop() + i * kRowHeight - scroll_->value();
        // Rows wholly outside the rows area are skipped.
        if (top + kRowHeight < RowsTop() || top > height())
            continue;
        const QRect rowRect(0, top, rowsArea.width(), kRowHeight);
        if (i == checked)
            p.fillRect(rowRect, QColor::fromRgba(ControlStyle::kHoverTint));
        p.setPen(QColor::fromRgba(kRowLine));
        p.drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
        const Item& item = rows_[static_cast<size_t>(i)];
        const QRect radio = RadioRect(i);
        p.drawPixmap(radio, ResourceImages::ForWidget(item.checked ? IDB_RADIO_ON : IDB_RADIO_OFF,
                                                      this, radio.size()));
        // A row that cannot be chosen is greyed; its reason is its tooltip and accessible name.
        p.setPen(item.data.unusable.empty() ? QColor::fromRgba(kRowText)
                                            : QColor::fromRgba(ControlStyle::kFrameGrey));
        auto cell = [&](int column, const QString& text) {
            p.drawText(QRect(ColumnLeft(column), top, kWidths[column], kRowHeight),
                       Qt::AlignCenter, text);
        };
        cell(3, QString::number(item.data.number));
        cell(5, QString::fromStdString(item.data.address));
        cell(7, QString::fromStdString(item.data.mac));
    }
    p.setClipping(false);
    p.setPen(QColor::fromRgba(ControlStyle::kFrameGrey));
    p.setBrush(Qt::NoBrush);
    // The grey frame is drawn with clipping off, so it surrounds the whole control.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (ControlStyle::ShowsFocus(this) && checked >= 0)
        ControlStyle::DrawFocusRing(p, QRectF(RadioRect(checked)).adjusted(-3, -3, 3, 3), 14);
}

void CNvrListCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // Only the radio cell changes the choice, as on the device's own lists.
    for (int i = 0; i < RowCount(); ++i) {
        const int top = RowsTop() + i * kRowHeight - scroll_->value();
        // The hit area is the whole radio cell, wider than the 25-pixel picture; the y test
        // ignores rows scrolled above the rows area.
        const QRect cell(ColumnLeft(kRadioColumn), top, kWidths[kRadioColumn], kRowHeight);
        if (cell.contains(e->pos()) && e->pos().y() >= RowsTop()) {
            CheckAndNotify(i);
            return;
        }
    }
}

void CNvrListCtrl::mouseMoveEvent(QMouseEvent* e) {
    bool overRadio = false;
    for (int i = 0; i < RowCount() && !overRadio; ++i)
        overRadio = RadioRect(i).contains(e->pos()) && e->pos().y() >= RowsTop();
    setCursor(overRadio ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Row under the pointer: y 120 at scroll 0 gives (120-33)/44 = 1; a pointer above the rows
    // area is excluded by onRow.
    const int row = (e->pos().y() - RowsTop() + scroll_->value()) / kRowHeight;
    const bool onRow = e->pos().y() >= RowsTop() && row >= 0 && row < RowCount();
    // An empty tooltip for usable rows shows nothing; unusable rows show their reason.
    setToolTip(onRow ? QString::fromStdString(Row(row).unusable) : QString());
}

void CNvrListCtrl::wheelEvent(QWheelEvent* e) {
    // Each 120-unit notch scrolls one row; integer division drops smaller deltas, so 60 scrolls
    // nothing, and setValue clamps to the range.
    scroll_->setValue(scroll_->value() - e->angleDelta().y() / 120 * kRowHeight);
}

void CNvrListCtrl::keyPressEvent(QKeyEvent* e) {
    const int checked = CheckedRow();
    switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // Rows that cannot be chosen are stepped over.
        const int step = e->key() == Qt::Key_Down ? 1 : -1;
        // The search starts next to the checked row; with none checked (-1), Down begins at row 0
        // and Up finds nothing. If no usable row lies that way, the choice stays.
        for (int i = checked + step; i >= 0 && i < RowCount(); i += step)
            if (Row(i).unusable.empty()) {
                CheckAndNotify(i);
                break;
            }
        return;
    }
    case Qt::Key_Space:
        if (RowCount() > 0)
            CheckAndNotify(std::max(checked, 0));
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
