/*
 * Exposes one row of a drawn list, or one button inside that row, to screen readers. Each
 * accessibility query is answered live from the list widget through its AccessibleRows methods. A
 * row object (part -1) has the buttons as its children and the list's own interface as its parent.
 * A button's parent is the row object handed out by the list's ListAccessible. Most queries first
 * check that the list still exists and still has that row and button, so a stale object answers
 * with empty values.
 */
#include "ui/controls/ListRowAccessible.h"

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/ListAccessible.h"

ListRowAccessible::ListRowAccessible(QWidget* list, int row, int part)
    : list_(list), row_(row), part_(part) {}

AccessibleRows* ListRowAccessible::Rows() const {
    // The dynamic_cast gives null when the QPointer has been cleared and also when the widget does
    // not implement AccessibleRows, so callers test the result.
    return dynamic_cast<AccessibleRows*>(list_.data());
}

bool ListRowAccessible::isValid() const {
    const AccessibleRows* rows = Rows();
    // Only upper bounds are tested; a row object has part -1, which passes the button bound
    // whenever the count is zero or more.
    return rows && row_ < rows->AccessibleRowCount() &&
           part_ < rows->AccessibleButtonCount(row_);
}

QWindow* ListRowAccessible::window() const {
    return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ListRowAccessible::parent() const {
    if (!list_)
        return nullptr;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_);
    // A row's parent is the list itself; a button's parent is its row object, fetched from the
    // list's ListAccessible rather than built here.
    if (part_ < 0)
        return list;
    auto* rows = dynamic_cast<ListAccessible*>(list);
    return rows ? rows->RowObject(row_) : nullptr;
}

int ListRowAccessible::childCount() const {
    // Only a row has children, one per button, and a stale row reports none.
    return part_ < 0 && isValid() ? Rows()->AccessibleButtonCount(row_) : 0;
}

QAccessibleInterface* ListRowAccessible::child(int index) const {
    // Buttons are leaves; a row asks the list's ListAccessible for its button object by index.
    if (part_ >= 0 || !list_)
        return nullptr;
    auto* rows = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list_));
    return rows ? rows->RowObject(row_, index) : nullptr;
}

int ListRowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* part = dynamic_cast<const ListRowAccessible*>(child);
    // Accepts only a button of this same list and row, asked of a row object; the index returned
    // is the button's part number.
    if (!part || part->list_ != list_ || part->row_ != row_ || part->part_ < 0 || part_ >= 0)
        return -1;
    return part->part_;
}

QAccessibleInterface* ListRowAccessible::childAt(int x, int y) const {
    // Buttons are tested in order against their screen rectangles, so x and y are screen
    // coordinates; a point on the row but off every button gives null.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QString ListRowAccessible::text(QAccessible::Text t) const {
    // Only a valid button has a description; for every other case only Name gives text.
    if (t == QAccessible::Description && part_ >= 0 && isValid())
        return Rows()->AccessibleButtonDescription(row_, part_);
    if (t != QAccessible::Name || !isValid())
        return {};
    return part_ < 0 ? Rows()->AccessibleRowName(row_) : Rows()->AccessibleButtonName(row_, part_);
}

QRect ListRowAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = part_ < 0 ? Rows()->AccessibleRowRect(row_)
                                  : Rows()->AccessibleButtonRect(row_, part_);
    // The list reports rectangles in its own coordinates, so only the corner is mapped to the
    // screen and the size is kept: local (0,77) on a list at screen (100,200) gives (100,277).
    return QRect(list_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ListRowAccessible::role() const {
    if (part_ >= 0)
        return QAccessible::Button;
    const AccessibleRows* rows = Rows();
    // Role is answered even for a stale object, falling back to ListItem for a row.
    return rows ? rows->AccessibleRowRole() : QAccessible::ListItem;
}

QAccessible::State ListRowAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const AccessibleRows* rows = Rows();
    // rect() is global, so it is shifted back by the list's screen origin before clipping to the
    // list; a row scrolled wholly out of view leaves an empty overlap and is reported offscreen.
    const QRect shown = list_->rect().intersected(rect().translated(-list_->mapToGlobal(QPoint())));
    s.invisible = !list_->isVisible();
    s.offscreen = shown.isEmpty();
    s.disabled = !list_->isEnabled() || !rows->AccessibleRowEnabled(row_);
    if (part_ >= 0) {
        s.focusable = true;
        s.focused = list_->hasFocus() && rows->AccessibleCurrentRow() == row_ &&
                    rows->AccessibleCurrentButton() == part_;
    }
    if (part_ < 0) {
        s.focusable = true;
        s.selectable = true;
        s.selected = rows->AccessibleCurrentRow() == row_;
        s.focused = list_->hasFocus() && s.selected;
        // A row is checkable only when the list gives it a role other than ListItem, such as
        // RadioButton.
        s.checkable = role() != QAccessible::ListItem;
        s.checked = rows->AccessibleRowChecked(row_);
    }
    return s;
}

void* ListRowAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ListRowAccessible::actionNames() const {
    // Stale or disabled objects offer no actions, and doAction checks against this list before it
    // touches Rows().
    if (!isValid() || state().disabled)
        return {};
    return part_ < 0 ? QStringList{toggleAction()} : QStringList{pressAction()};
}

void ListRowAccessible::doAction(const QString& actionName) {
    if (!actionNames().contains(actionName))
        return;
    if (part_ < 0)
        Rows()->AccessibleToggleRow(row_);
    else
        Rows()->AccessiblePressButton(row_, part_);
}

QStringList ListRowAccessible::keyBindingsForAction(const QString& actionName) const {
    if (part_ < 0 && actionName == toggleAction())
        return {QStringLiteral("Space")};
    return {};
}
