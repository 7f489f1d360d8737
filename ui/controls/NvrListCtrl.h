// The recorder list of the selection page: 44-pixel rows under a 33-pixel header, a radio cell
// per row (exactly one row checked once filled), the row number, IP and MAC address, and a slim
// scroll bar at the right edge. A click on a radio cell, or Up/Down/Space from the keyboard,
// checks that row and posts WM_LIST_ROW_CHECKED to the page; the header's help icon posts
// WM_WIZ_POPUP with kind 4. Screen readers see each row as a radio button of its own.
#pragma once

#include "core/setup/RecorderListing.h"
#include "ui/controls/AccessibleRows.h"

#include <QWidget>

#include <vector>

class CListCtrlVScrollbar;
class CNvrHeaderCtrl;
class QScrollBar;

class CNvrListCtrl : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 33;
    static constexpr int kRadioColumn = 1;

    explicit CNvrListCtrl(QWidget* page);

    void Clear();
    void AddRow(const RecorderRow& row);
    // Checks `index` only (no message); -1 unchecks all.
    void CheckRow(int index);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The first checked row, or -1.
    int CheckedRow() const;
    const RecorderRow& Row(int index) const { return rows_[static_cast<size_t>(index)].data; }
    // Where a row's radio cell is, in list coordinates (for tests and the hand cursor).
    QRect RadioRect(int index) const;
    CNvrHeaderCtrl* Header() const { return header_; }

    int AccessibleRowCount() const override { return RowCount(); }
    QAccessible::Role AccessibleRowRole() const override { return QAccessible::RadioButton; }
    QString AccessibleRowName(int row) const override;
    QRect AccessibleRowRect(int row) const override;
    bool AccessibleRowChecked(int row) const override;
    int AccessibleCurrentRow() const override { return CheckedRow(); }
    void AccessibleToggleRow(int row) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Item {
        RecorderRow data;
        bool checked = false;
    };
    void CheckAndNotify(int index);
    void UpdateScrollRange();
    void EnsureVisible(int index);
    int ColumnLeft(int column) const;
    int RowsTop() const { return kHeaderHeight; }

    std::vector<Item> rows_;
    CNvrHeaderCtrl* header_;
    QScrollBar* scroll_;
    CListCtrlVScrollbar* scrollbar_;
};
