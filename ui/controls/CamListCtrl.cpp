/*
 * Draws and drives the camera table. Rows hold the tick, known-password, recorder and refusal
 * state of each camera, and painting lays them out by fixed column widths under the header, offset
 * by a hidden QScrollBar's value that CListCtrlVScrollbar is built around. Unticking happens here
 * at once, while ticking is only requested by posting WM_CAM_TICK to the page, and previews are
 * requested through WM_WIZ_POPUP. Changes of current row, focused part and tick go out through
 * ListAccessible.
 */
#include "ui/controls/CamListCtrl.h"

#include "core/setup/CameraTick.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/CamHeaderCtrl.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ListAccessible.h"
#include "ui/controls/ListCtrlVScrollbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Column widths in pixels. A column's left edge is the sum of the widths before it: column 3
// starts at 86+32+32 = 150, column 8 at 490, and all nine span 666.
constexpr int kWidths[] = {86, 32, 32, 46, 47, 149, 26, 72, 176};
// Must equal the number of kWidths entries, since ColumnLeft and the header loop index kWidths by
// it.
constexpr int kColumns = 9;
constexpr QSize kBoxSize{20, 20};
constexpr QSize kIconSize{20, 15};
constexpr int kScrollbarWidth = 14;
constexpr QRgb kRowLine = 0xFFE3E7EA;
constexpr QRgb kGreyText = 0xFF7F7F7F;
} // namespace

CCamListCtrl::CCamListCtrl(QWidget* page) : QWidget(page) {
    // Mouse tracking sends moves with no button held, so mouseMoveEvent can keep the cursor and
    // tooltip in step with the pointer.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(UiText("camsearch_01", "Add your cameras"));
    ControlStyle::WatchInput();
    std::vector<CCamHeaderCtrl::Column> columns;
    for (int i = 0; i < kColumns; ++i)
        columns.push_back({kWidths[i], {}, Qt::AlignHCenter});
    columns[3].title = QStringLiteral(" ") + UiText("words_cam_no", "No.");
    columns[5] = {kWidths[5], UiText("Model Name", "Model Name") + QStringLiteral(" "),
                  Qt::AlignLeft};
    columns[8].title = UiText("IP Address", "IP Address") + QStringLiteral("  ");
    header_ = new CCamHeaderCtrl(this, std::move(columns));
    scroll_ = new QScrollBar(Qt::Vertical, this);
    // This scrollbar only holds the scroll position and stays hidden. Its value feeds RowTop, and
    // scrollbar_ is the one placed and shown.
    scroll_->hide();
    scroll_->setSingleStep(kRowHeight);
    // Any change of position repaints, since every row's top depends on the value.
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    scrollbar_ = new CListCtrlVScrollbar(this, scroll_);
}

void CCamListCtrl::resizeEvent(QResizeEvent*) {
    header_->setGeometry(0, 0, width(), kHeaderHeight);
    scrollbar_->setGeometry(width() - kScrollbarWidth, kHeaderHeight, kScrollbarWidth,
                            height() - kHeaderHeight);
    // The scroll range depends on the visible height, so it is recomputed on every resize.
    UpdateScrollRange();
}

void CCamListCtrl::Clear() {
    rows_.clear();
    current_ = -1;
    UpdateScrollRange();
    update();
}

void CCamListCtrl::AddRow(const Row& row) {
    rows_.push_back(row);
    // The first row added becomes current, so keys have a row to act on as soon as there is one.
    if (current_ < 0)
        current_ = 0;
    UpdateScrollRange();
    update();
}

void CCamListCtrl::SetChecked(int index, bool checked) {
    if (index < 0 || index >= RowCount())
        return;
    const bool changed = rows_[static_cast<size_t>(index)].checked != checked;
    rows_[static_cast<size_t>(index)].checked = checked;
    update(); // the whole list: the grey rows depend on the count
    // The notification goes out only on a real change, so repeating the same state stays quiet.
    if (changed)
        ListAccessible::NotifyRowChecked(this, index);
}

void CCamListCtrl::SetPasswordKnown(int index, bool known) {
    if (index < 0 || index >= RowCount())
        return;
    rows_[static_cast<size_t>(index)].passwordKnown = known;
    update();
}

int CCamListCtrl::CheckedCount() const {
    int n = 0;
    for (const Row& r : rows_)
        n += r.checked ? 1 : 0;
    return n;
}

int CCamListCtrl::ColumnLeft(int column) const {
    int left = 0;
    for (int i = 0; i < column; ++i)
        left += kWidths[i];
    return left;
}

int CCamListCtrl::RowTop(int index) const {
    // Rows are stacked below the header and shifted up by the scroll value. For example, with the
    // value at one row height, row 1 is drawn where row 0 sits unscrolled.
    return kHeaderHeight + index * kRowHeight - scroll_->value();
}

QRect CCamListCtrl::CellRect(int index, int column) const {
    return QRect(ColumnLeft(column), RowTop(index), kWidths[column], kRowHeight);
}

QRect CCamListCtrl::BoxRect(int index) const {
    QRect r(QPoint(), kBoxSize);
    // The box and icon are centred in their cells, but clicks and the hand cursor test the whole
    // cell.
    r.moveCenter(CellRect(index, kBoxColumn).center());
    return r;
}

QRect CCamListCtrl::PreviewRect(int index) const {
    QRect r(QPoint(), kIconSize);
    r.moveCenter(CellRect(index, kPreviewColumn).center());
    return r;
}

QPoint CCamListCtrl::PreviewAnchor(int index) const {
    const QRect cell = CellRect(index, kPreviewColumn);
    // The result is in the page's coordinates, not the list's: 3 px in from the preview cell's
    // right edge and 3 px above its middle.
    return mapToParent(QPoint(cell.right() - 3, cell.center().y() - 3));
}

QString CCamListCtrl::AccessibleRowName(int row) const {
    const Row& r = RowAt(row);
    const QString name = QStringLiteral("%1, %2, %3 %4")
                             .arg(row + 1)
                             .arg(r.model, UiText("IP Address", "IP Address"), r.address);
    const QString held = r.onRecorder ? name + QStringLiteral(", ") + OnRecorderText() : name;
    return r.unusable.isEmpty() ? held : held + QStringLiteral(", ") + r.unusable;
}

QString CCamListCtrl::OnRecorderText() { return UiText("cam_05", "On NVR"); }

QRect CCamListCtrl::AccessibleRowRect(int row) const {
    return QRect(0, RowTop(row), width(), kRowHeight);
}

bool CCamListCtrl::AccessibleRowEnabled(int row) const {
    // Drawn grey: unticked while the most cameras are ticked, or never to be ticked.
    if (!RowAt(row).unusable.isEmpty())
        return false;
    // A ticked row stays enabled even while the list is full, so it can still be unticked.
    return RowAt(row).checked || CheckedCount() < kMaxTickedCameras;
}

QString CCamListCtrl::PreviewTip() {
    return UiText("a11y_preview", "Show the camera's picture");
}

QString CCamListCtrl::AccessibleButtonName(int row, int) const {
    // The tables have no word for the preview icon; the camera it shows names it.
    const Row& r = RowAt(row);
    return r.model + QLatin1Char(' ') + r.address;
}

void CCamListCtrl::UpdateScrollRange() {
    // For example, 10 rows in a view three rows tall give a range of 0 to seven row heights. When
    // all rows fit, the maximum is 0 and the drawn scrollbar hides.
    const int content = RowCount() * kRowHeight;
    const int view = height() - kHeaderHeight;
    // The page step is kept at least 1, even before the widget has any height.
    scroll_->setPageStep(std::max(view, 1));
    scroll_->setRange(0, std::max(0, content - view));
    scrollbar_->setVisible(scroll_->maximum() > 0);
    scrollbar_->update();
}

void CCamListCtrl::EnsureVisible(int index) {
    // Scrolls only as far as needed: a row above the view comes to its top, a row below comes to
    // its bottom, and a row already shown leaves the value alone.
    const int top = index * kRowHeight;
    const int view = height() - kHeaderHeight;
    if (top < scroll_->value())
        scroll_->setValue(top);
    else if (top + kRowHeight > scroll_->value() + view)
        scroll_->setValue(top + kRowHeight - view);
}

void CCamListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rows stop short of the scrollbar only while it is visible.
    const int gutter = scrollbar_->isVisibleTo(this) ? kScrollbarWidth : 0;
    const QRect rowsArea(0, kHeaderHeight, width() - gutter, height() - kHeaderHeight);
    p.fillRect(rowsArea, Qt::white);
    p.setClipRect(rowsArea);
    p.setFont(ControlStyle::ControlFont(15, false, ControlStyle::FarEastNow()));
    // Worked out once per paint. While it holds, every unticked row is drawn grey.
    const bool full = CheckedCount() >= kMaxTickedCameras;
    const QColor blue = QColor::fromRgba(ControlStyle::kThemeBlue);
    for (int i = 0; i < RowCount(); ++i) {
        const int top = RowTop(i);
        // Rows wholly above or below the visible band are skipped.
        if (top + kRowHeight < kHeaderHeight || top > height())
            continue;
        const Row& row = rows_[static_cast<size_t>(i)];
        p.setPen(QColor::fromRgba(kRowLine));
        p.drawLine(QPoint(0, top + kRowHeight - 1), QPoint(rowsArea.width(), top + kRowHeight - 1));
        // The tick box: a rounded square, filled blue with a white tick when ticked.
        const QRectF box = QRectF(BoxRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(row.checked ? blue : QColor::fromRgba(ControlStyle::kFrameGrey), 1.5));
        p.setBrush(row.checked ? blue : QColor(Qt::white));
        p.drawRoundedRect(box, 3, 3);
        if (row.checked) {
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({box.topLeft() + QPointF(4.5, 10), box.topLeft() + QPointF(8, 13.5),
                                      box.topLeft() + QPointF(15, 5.5)}));
        }
        // The preview icon: a small camera, only where a password is known.
        if (row.passwordKnown) {
            const QRectF icon = PreviewRect(i);
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            p.drawRoundedRect(QRectF(icon.left(), icon.top() + 2, 13, icon.height() - 4), 2, 2);
            p.drawPolygon(QPolygonF({QPointF(icon.left() + 14, icon.center().y()),
                                     QPointF(icon.right(), icon.top() + 3),
                                     QPointF(icon.right(), icon.bottom() - 3)}));
        }
        if (row.onRecorder) {
            // A small badge in the first column: this one is on the recorder already.
            const QRect cell = CellRect(i, 0).adjusted(6, 10, -4, -10);
            QFont small = ControlStyle::ControlFont(11, true, ControlStyle::FarEastNow());
            p.save();
            p.setFont(small);
            p.setPen(QPen(blue, 1));
            p.setBrush(QColor(0xE8, 0xF6, 0xFB));
            p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            const QString badge = OnRecorderText();
            p.drawText(cell, Qt::AlignCenter,
                       p.fontMetrics().elidedText(badge, Qt::ElideRight, cell.width() - 4));
            p.restore();
        }
        // Grey marks the same rows AccessibleRowEnabled reports as disabled: unticked while the
        // list is full, or carrying a refusal reason.
        p.setPen((!row.checked && full) || !row.unusable.isEmpty() ? QColor::fromRgba(kGreyText)
                                                                    : QColor(Qt::black));
        const QRect numberCell = CellRect(i, 3);
        // The number shown is the row's position plus one, not anything stored in the Row.
        p.drawText(numberCell, Qt::AlignCenter, QString::number(i + 1));
        const QRect modelCell = CellRect(i, 5).adjusted(4, 0, 0, 0);
        p.drawText(modelCell, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(row.model, Qt::ElideRight, modelCell.width()));
        const QRect addressCell = CellRect(i, 8).adjusted(4, 0, 0, 0);
        // A camera no password may go to says why beside its address.
        const QString address =
            row.unusable.isEmpty() ? row.address : row.address + QStringLiteral(" (") + row.unusable + ')';
        p.drawText(addressCell, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(address, Qt::ElideRight, addressCell.width()));
    }
    // Clipping is lifted so the outer frame can also surround the header.
    p.setClipping(false);
    p.setPen(QColor::fromRgba(ControlStyle::kFrameGrey));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The ring circles the preview icon while that part is current, otherwise the tick box, 3 px
    // outside it.
    if (ControlStyle::ShowsFocus(this) && current_ >= 0 && current_ < RowCount())
        ControlStyle::DrawFocusRing(
            p, QRectF(OnPreview() ? PreviewRect(current_) : BoxRect(current_)).adjusted(-3, -3, 3, 3),
            4);
}

bool CCamListCtrl::OnPreview() const {
    // The flag alone is not enough: it counts only while the current row exists and has a known
    // password. Otherwise focus falls back to the tick box.
    return onPreview_ && current_ >= 0 && current_ < RowCount() && RowAt(current_).passwordKnown;
}

void CCamListCtrl::SetOnPreview(bool on) {
    onPreview_ = on;
    update();
    // Notifies even though the row stays the same, because the focused part of the row changed.
    ListAccessible::NotifyCurrentRow(this);
}

void CCamListCtrl::MoveCurrent(int index) {
    const bool moved = index != current_;
    // Any move, even to the same row, returns focus to the tick box.
    onPreview_ = false;
    current_ = index;
    EnsureVisible(current_);
    update();
    if (moved)
        ListAccessible::NotifyCurrentRow(this);
}

// A ticked box is unticked at once. An unticked one is only requested through WM_CAM_TICK, and its
// tick comes later through SetChecked.
void CCamListCtrl::ClickBox(int index) {
    if (index < 0 || index >= RowCount())
        return;
    MoveCurrent(index);
    if (rows_[static_cast<size_t>(index)].checked) {
        SetChecked(index, false);
        return;
    }
    PostWizMessage(parentWidget(), WM_CAM_TICK, index);
}

void CCamListCtrl::ClickPreview(int index) {
    // Rows without a known password have no preview, so the request is dropped and the current row
    // stays where it is.
    if (index < 0 || index >= RowCount() || !rows_[static_cast<size_t>(index)].passwordKnown)
        return;
    MoveCurrent(index);
    PostWizMessage(parentWidget(), WM_WIZ_POPUP, POPUP_PREVIEW, index);
}

void CCamListCtrl::mousePressEvent(QMouseEvent* e) {
    // Clicks on the header and any button but the left one go to the base class.
    if (e->button() != Qt::LeftButton || e->pos().y() < kHeaderHeight)
        return QWidget::mousePressEvent(e);
    // The first row whose tick or preview cell holds the point takes the click; a click elsewhere
    // in a row does nothing.
    for (int i = 0; i < RowCount(); ++i) {
        if (CellRect(i, kBoxColumn).contains(e->pos()))
            return ClickBox(i);
        if (CellRect(i, kPreviewColumn).contains(e->pos()))
            return ClickPreview(i);
    }
}

// Each press of a double click reaches the same handling as a single press.
void CCamListCtrl::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CCamListCtrl::mouseMoveEvent(QMouseEvent* e) {
    bool hand = false;
    for (int i = 0; i < RowCount() && !hand && e->pos().y() >= kHeaderHeight; ++i)
        hand = rows_[static_cast<size_t>(i)].passwordKnown &&
               (CellRect(i, kBoxColumn).contains(e->pos()) ||
                CellRect(i, kPreviewColumn).contains(e->pos()));
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The address cell may cut a refusal's reason short: the whole of it on hovering the row.
    QString why;
    // The last row whose band holds the pointer's height supplies its reason. Over a preview icon,
    // the preview tip replaces it, and an empty result clears the tooltip.
    for (int i = 0; i < RowCount() && e->pos().y() >= kHeaderHeight; ++i)
        if (CellRect(i, kBoxColumn).top() <= e->pos().y() &&
            e->pos().y() < CellRect(i, kBoxColumn).bottom())
            why = rows_[static_cast<size_t>(i)].unusable;
    for (int i = 0; i < RowCount() && e->pos().y() >= kHeaderHeight; ++i)
        if (rows_[static_cast<size_t>(i)].passwordKnown && CellRect(i, kPreviewColumn).contains(e->pos()))
            why = PreviewTip();
    setToolTip(why);
}

void CCamListCtrl::wheelEvent(QWheelEvent* e) {
    // Each 120-unit wheel notch scrolls one row, and setValue keeps the result within the range.
    // Integer division turns a delta under 120 into no movement.
    scroll_->setValue(scroll_->value() - e->angleDelta().y() / 120 * kRowHeight);
}

void CCamListCtrl::keyPressEvent(QKeyEvent* e) {
    // With no rows, every key goes to the base class.
    if (RowCount() == 0)
        return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Down:
        // Down and Up stop at the last and first rows rather than wrapping.
        MoveCurrent(std::min(current_ + 1, RowCount() - 1));
        return;
    case Qt::Key_Up:
        MoveCurrent(std::max(current_ - 1, 0));
        return;
    case Qt::Key_Right:
        // The preview icon is a button of its own inside the row: Right reaches it.
        if (current_ >= 0 && RowAt(current_).passwordKnown && !OnPreview())
            SetOnPreview(true);
        return;
    case Qt::Key_Left:
        if (OnPreview())
            SetOnPreview(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!OnPreview())
            return QWidget::keyPressEvent(e); // the page's default button
        ClickPreview(current_);
        return;
    case Qt::Key_Space:
        if (OnPreview())
            ClickPreview(current_);
        else
            ClickBox(std::max(current_, 0));
        return;
    case Qt::Key_P:
        // P opens the current row's preview from either part of the row, and does nothing on a row
        // without a known password.
        ClickPreview(std::max(current_, 0));
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
