// A drawn list to screen readers: role List (or ComboBox, for a drop-down listing its items), named by the list's accessible name; its children
// are its own widgets (the header, the scroll bar) followed by one ListRowAccessible per row.
// Row objects are made on demand and kept (registered with Qt) until the list goes away, so a
// screen reader sees the same object for a row while it stays.
#pragma once

#include "ui/controls/DrawnAccessible.h"

#include <map>
#include <utility>

class AccessibleRows;

class ListAccessible : public DrawnAccessible {
public:
    ListAccessible(QWidget* list, AccessibleRows* rows);
    ~ListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    // The object of row `row` (part -1) or of button `part` inside it.
    QAccessibleInterface* RowObject(int row, int part = -1) const;
    AccessibleRows* Rows() const { return rows_; }

    // Tell screen readers about a change the list made itself (nothing happens while none
    // listens): the current row moved (it is selected, and focused while the list has the
    // focus), or `row` was ticked or unticked. Each event names the row by its text.
    static void NotifyCurrentRow(QWidget* list);
    static void NotifyRowChecked(QWidget* list, int row);

private:
    int WidgetCount() const;

    AccessibleRows* rows_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> made_;
};
