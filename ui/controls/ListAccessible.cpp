/*
 * Screen-reader view of a drawn list. Its children are the list's real child widgets first, then
 * one object per row, with row data read from AccessibleRows. Row and button objects come from
 * RowObject, which makes each one on first use, registers it with Qt and keeps its id in made_ for
 * reuse. The static Notify calls look up the list's interface and send Qt accessibility events
 * about rows.
 */
#include "ui/controls/ListAccessible.h"

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/ListRowAccessible.h"

#include <QWidget>

ListAccessible::ListAccessible(QWidget* list, AccessibleRows* rows)
    : DrawnAccessible(list, rows->AccessibleListRole()), rows_(rows) {}

// The row objects are registered with Qt, so they are released through Qt's registry by their id.
ListAccessible::~ListAccessible() {
    for (const auto& [key, id] : made_)
        QAccessible::deleteAccessibleInterface(id);
}

int ListAccessible::WidgetCount() const {
    return DrawnAccessible::childCount();
}

int ListAccessible::childCount() const {
    return WidgetCount() + rows_->AccessibleRowCount();
}

// Part -1 means the whole row and always passes the button check; a part at or past the row's
// button count yields null.
QAccessibleInterface* ListAccessible::RowObject(int row, int part) const {
    if (row < 0 || row >= rows_->AccessibleRowCount())
        return nullptr;
    if (part >= rows_->AccessibleButtonCount(row))
        return nullptr;
    const auto key = std::make_pair(row, part);
    // If Qt no longer knows the stored id, a fresh object is made and replaces it under the same
    // key.
    if (auto it = made_.find(key); it != made_.end())
        if (QAccessibleInterface* made = QAccessible::accessibleInterface(it->second))
            return made;
    auto* made = new ListRowAccessible(widget(), row, part);
    made_[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

QAccessibleInterface* ListAccessible::child(int index) const {
    const int widgets = WidgetCount();
    if (index < widgets)
        return DrawnAccessible::child(index);
    // Example: with a header and a scroll bar, child 5 is row 3.
    return RowObject(index - widgets);
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (auto* row = dynamic_cast<const ListRowAccessible*>(child)) {
        // Buttons inside a row are not direct children of the list, and a row object that is no
        // longer valid has no place in it; both give -1.
        if (row->Part() >= 0 || !row->isValid())
            return -1;
        return WidgetCount() + row->Row();
    }
    return DrawnAccessible::indexOfChild(child);
}

QString ListAccessible::text(QAccessible::Text t) const {
    // A drop-down without a label of its own is read by what it shows.
    if (t == QAccessible::Name && role() == QAccessible::ComboBox &&
        widget()->accessibleName().isEmpty())
        return DrawnAccessible::text(QAccessible::Value);
    return DrawnAccessible::text(t);
}

QAccessibleInterface* ListAccessible::focusChild() const {
    // A closed drop-down keeps the focus itself; its items are only listed.
    if (!widget()->hasFocus() || role() == QAccessible::ComboBox)
        return DrawnAccessible::focusChild();
    return RowObject(rows_->AccessibleCurrentRow(), rows_->AccessibleCurrentButton());
}

namespace {
ListAccessible* ListOf(QWidget* list) {
    // Nothing is built while no accessibility client is active, and only lists whose interface is
    // a ListAccessible qualify.
    if (!list || !QAccessible::isActive())
        return nullptr;
    return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
}
} // namespace

void ListAccessible::NotifyCurrentRow(QWidget* list) {
    ListAccessible* self = ListOf(list);
    QAccessibleInterface* row = self ? self->RowObject(self->rows_->AccessibleCurrentRow()) : nullptr;
    QAccessibleInterface* focused = self ? self->focusChild() : nullptr;
    if (!row)
        return;
    // The current row is announced as selected. Focus is announced only for a row or button that
    // focusChild reports, never for the list itself.
    QAccessibleEvent selected(row, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
    if (focused && focused != self) { // a closed drop-down keeps the focus itself
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ListAccessible::NotifyRowChecked(QWidget* list, int row) {
    ListAccessible* self = ListOf(list);
    QAccessibleInterface* object = self ? self->RowObject(row) : nullptr;
    if (!object)
        return;
    QAccessible::State changed;
    // The event says which state changed (checked), not its new value.
    changed.checked = true;
    QAccessibleStateChangeEvent event(object, changed);
    QAccessible::updateAccessibility(&event);
}
