// The list that drops down under a CAmbelComboBox: at most 23 items unless the owner allows
// more (the time-zone list holds 200), 10 rows visible. When there
// are more items than rows, an arrow area at the top and at the bottom scrolls the rows by one
// while the left button is held on its 20 × 20 centre: one row on the press, then one row per
// tick of a 200 ms timer, as long as rows remain in that direction. Clicking an item posts
// WM_COMBO_SELECTED to the owner with the item's index (first visible item + row clicked).
//
// Keyboard: Up/Down/PageUp/PageDown/Home/End move the highlight, Enter or Space choose it,
// Escape closes the list without a choice; typing an item's first letters highlights it. The wheel scrolls; a click outside closes it.
#pragma once

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/TypeAhead.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

class CComboBoxList : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    struct Item {
        QString text;
        int value = 0;
    };

    // `owner` receives the messages; the list is laid over `window` (normally the top-level).
    CComboBoxList(QWidget* window, QObject* owner, int rowHeight);
    ~CComboBoxList() override;

    // False once Capacity() items are held.
    bool AddItem(const QString& text, int value = 0);
    void SetCapacity(int items) { capacity_ = items; }
    int Capacity() const { return capacity_; }
    void SetItems(const std::vector<Item>& items);
    int Count() const { return static_cast<int>(items_.size()); }
    const Item& ItemAt(int index) const { return items_[static_cast<size_t>(index)]; }

    void SetCurrent(int index); // highlighted and scrolled into view; drawn as the chosen one
    int FirstVisible() const { return first_; }
    int Hot() const { return hot_; }
    bool HasArrows() const { return Count() > kVisibleRows; }

    // Places the list under (or, without room, above) `anchor`, as wide as it, and shows it.
    void Popup(const QWidget* anchor);
    // Hides the list; `chosen` is the index picked or -1.
    void Close(int chosen = -1);

    // Geometry, in the list's own coordinates.
    QRect UpArrowRect() const;   // the 20 x 20 press area at the top edge
    QRect DownArrowRect() const; // the same at the bottom edge
    QRect RowRect(int row) const;
    int RowAt(const QPoint& pos) const; // -1 outside the rows

    static constexpr int kMaxItems = 23;
    static constexpr int kVisibleRows = 10;
    static constexpr int kArrowHeight = 20;
    static constexpr int kArrowWidth = 20;
    static constexpr int kRepeatMs = 200;

    int AccessibleRowCount() const override { return Count(); }
    QAccessible::Role AccessibleRowRole() const override { return QAccessible::ListItem; }
    QString AccessibleRowName(int row) const override { return ItemAt(row).text; }
    QRect AccessibleRowRect(int row) const override { return RowRect(row - first_); }
    bool AccessibleRowChecked(int) const override { return false; }
    int AccessibleCurrentRow() const override { return hot_; }
    void AccessibleToggleRow(int row) override;

signals:
    void closed(int chosen);

protected:
    // Where the list reports; the second variant posts its own notifications.
    virtual void NotifyChosen(int index);
    virtual void NotifyHot(int index);
    virtual void NotifyClosed(int chosen);
    void Post(int message, qintptr wParam, qintptr lParam = 0);

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Scroll(int rows); // by up to `rows`, within the list
    void SetHot(int index, bool scrollIntoView);
    void OnRepeat();
    int VisibleRows() const { return std::min(Count(), kVisibleRows); }
    int RowsTop() const { return HasArrows() ? kArrowHeight : 0; }

    std::vector<Item> items_;
    int capacity_ = kMaxItems;
    QPointer<QObject> owner_;
    int rowHeight_;
    int first_ = 0;
    int hot_ = -1;
    int current_ = -1;
    int heldArrow_ = 0; // -1 up, +1 down, 0 none
    int pressedRow_ = -1;
    QTimer* repeat_;
    TypeAhead typeAhead_;
};
