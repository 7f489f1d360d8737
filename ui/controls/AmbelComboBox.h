// A drop-down choice with a rounded frame: shows the chosen item and opens a CComboBoxList
// below itself on a click, Space, Enter, F4 or Alt+Down. When an item is chosen there, the
// combo shows it and posts WM_COMBO_SELECTED (wParam the index) to its page. Up and Down choose
// the previous or next item directly, as a closed drop-down list does, and typing an item's first
// letters chooses it. Screen readers see a combo box whose value is the chosen item and whose
// children are the items.
#pragma once

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/ComboBoxList.h"
#include "ui/controls/TypeAhead.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

class CAmbelComboBox : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    explicit CAmbelComboBox(QWidget* parent);
    ~CAmbelComboBox() override;

    // False once Capacity() items are held (23 unless set).
    bool AddString(const QString& text, int value = 0);
    void SetCapacity(int items) { capacity_ = items; }
    int Capacity() const { return capacity_; }
    // Drops every item and the choice.
    void ResetContent();
    int Count() const { return static_cast<int>(items_.size()); }
    QString ItemText(int index) const;

    // Shows item `index`; any index outside the list shows nothing chosen (-1).
    void SetCurSel(int index);
    int CurSel() const { return current_; }

    void SetFontSize(int pixels);
    void SetFarEast(bool on);
    void SetNotifyTarget(QObject* target) { notifyTarget_ = target; }

    void ShowDropDown();
    bool DroppedDown() const;
    // The open list (for tests and for pages that look at it), or nullptr.
    CComboBoxList* List() const { return list_; }

    QAccessible::Role AccessibleListRole() const override { return QAccessible::ComboBox; }
    int AccessibleRowCount() const override { return Count(); }
    QAccessible::Role AccessibleRowRole() const override { return QAccessible::ListItem; }
    QString AccessibleRowName(int row) const override { return ItemText(row); }
    QRect AccessibleRowRect(int) const override { return rect(); }
    bool AccessibleRowChecked(int) const override { return false; }
    int AccessibleCurrentRow() const override { return current_; }
    void AccessibleToggleRow(int row) override { Choose(row); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Choose(int index); // set, tell the page
    void RefreshAccessible();

    std::vector<CComboBoxList::Item> items_;
    int current_ = -1;
    int capacity_ = CComboBoxList::kMaxItems;
    int fontSize_ = 14;
    bool farEast_ = false;
    bool hovering_ = false;
    QPointer<QObject> notifyTarget_;
    QPointer<CComboBoxList> list_;
    TypeAhead typeAhead_;
};
