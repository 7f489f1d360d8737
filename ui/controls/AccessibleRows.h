// What a drawn list tells screen readers about its rows, so each row (and a button inside it,
// such as the camera list's preview icon) is an object of its own in the accessibility tree.
// Names are in the current language; rectangles are in the list's coordinates.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class AccessibleRows {
public:
    virtual ~AccessibleRows() = default;

    // List, or ComboBox for a drop-down whose rows are its items.
    virtual QAccessible::Role AccessibleListRole() const { return QAccessible::List; }
    virtual int AccessibleRowCount() const = 0;
    // RadioButton, CheckBox or ListItem.
    virtual QAccessible::Role AccessibleRowRole() const = 0;
    virtual QString AccessibleRowName(int row) const = 0;
    virtual QRect AccessibleRowRect(int row) const = 0;
    virtual bool AccessibleRowChecked(int row) const = 0;
    // Greyed out (a row that cannot be ticked now).
    virtual bool AccessibleRowEnabled(int /*row*/) const { return true; }
    // The keyboard's current row, or -1.
    virtual int AccessibleCurrentRow() const = 0;
    // Does what a click on the row's radio cell or tick box does.
    virtual void AccessibleToggleRow(int row) = 0;

    // Buttons inside a row (none by default).
    virtual int AccessibleButtonCount(int /*row*/) const { return 0; }
    virtual QString AccessibleButtonName(int /*row*/, int /*button*/) const { return {}; }
    virtual QRect AccessibleButtonRect(int /*row*/, int /*button*/) const { return {}; }
    virtual void AccessiblePressButton(int /*row*/, int /*button*/) {}
    virtual QString AccessibleButtonDescription(int /*row*/, int /*button*/) const { return {}; }
    // The button of the current row the keyboard is on, or -1 for the row itself.
    virtual int AccessibleCurrentButton() const { return -1; }
};
