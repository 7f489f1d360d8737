// The camera list of the camera page: the row number, a tick box, the model, a preview icon
// (only where the camera's password is known) and the address. A click on a ticked box unticks
// it at once; a click on an empty box asks the page (WM_CAM_TICK, row), which decides; a click
// on an active preview icon asks for the preview (WM_WIZ_POPUP, kind 8, row). While 16 rows are
// ticked the others are drawn grey. Keyboard: Up/Down move the current row, Space clicks its
// box, P its preview icon. Screen readers see each row as a check box of its own, with the
// preview icon as a button inside it.
#pragma once

#include "ui/controls/AccessibleRows.h"

#include <QString>
#include <QWidget>

#include <vector>

class CCamHeaderCtrl;
class CListCtrlVScrollbar;
class QScrollBar;

class CCamListCtrl : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kHeaderHeight = 33;
    static constexpr int kBoxColumn = 1;
    static constexpr int kPreviewColumn = 6;

    struct Row {
        QString model;
        QString address;
        bool checked = false;
        bool passwordKnown = false;
        QString unusable; // why no password may go to it (shown, never ticked); empty when it may
        bool onRecorder = false; // the recorder holds it: marked in the first column
    };

    explicit CCamListCtrl(QWidget* page);

    void Clear();
    void AddRow(const Row& row);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const Row& RowAt(int index) const { return rows_[static_cast<size_t>(index)]; }
    void SetChecked(int index, bool checked);
    void SetPasswordKnown(int index, bool known);
    int CheckedCount() const;
    // Cell rectangles in list coordinates (tests click them; the hand cursor uses them).
    QRect BoxRect(int index) const;
    QRect PreviewRect(int index) const;
    // The preview icon's anchor in the page: 3 pixels left of the icon cell's right edge and 3
    // above its middle.
    QPoint PreviewAnchor(int index) const;
    // Clicks a row's box or preview icon as the mouse does.
    void ClickBox(int index);
    void ClickPreview(int index);
    // The mark of a camera the recorder holds.
    static QString OnRecorderText();

    int AccessibleRowCount() const override { return RowCount(); }
    QAccessible::Role AccessibleRowRole() const override { return QAccessible::CheckBox; }
    QString AccessibleRowName(int row) const override;
    QRect AccessibleRowRect(int row) const override;
    bool AccessibleRowChecked(int row) const override { return RowAt(row).checked; }
    bool AccessibleRowEnabled(int row) const override;
    int AccessibleCurrentRow() const override { return current_; }
    void AccessibleToggleRow(int row) override { ClickBox(row); }
    int AccessibleButtonCount(int row) const override { return RowAt(row).passwordKnown ? 1 : 0; }
    QString AccessibleButtonName(int row, int button) const override;
    QRect AccessibleButtonRect(int row, int) const override { return CellRect(row, kPreviewColumn); }
    void AccessiblePressButton(int row, int) override { ClickPreview(row); }
    int AccessibleCurrentButton() const override { return OnPreview() ? 0 : -1; }
    QString AccessibleButtonDescription(int, int) const override { return PreviewTip(); }
    // Whether the keyboard is on the current row's preview icon (Right reaches it, Left leaves).
    bool OnPreview() const;
    // What the preview icon does, as its tool tip says it.
    static QString PreviewTip();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Makes `index` the keyboard's current row, in view, and tells screen readers.
    void MoveCurrent(int index);
    void SetOnPreview(bool on);
    int ColumnLeft(int column) const;
    int RowTop(int index) const;
    QRect CellRect(int index, int column) const;
    void UpdateScrollRange();
    void EnsureVisible(int index);

    std::vector<Row> rows_;
    int current_ = -1;
    bool onPreview_ = false;
    CCamHeaderCtrl* header_;
    QScrollBar* scroll_;
    CListCtrlVScrollbar* scrollbar_;
};
