#include "ui/controls/ListAccessible.h"

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/ListRowAccessible.h"

#include <QWidget>

ListAccessible::ListAccessible(QWidget* list, AccessibleRows* rows)
    : DrawnAccessible(list, QAccessible::List), rows_(rows) {}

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

QAccessibleInterface* ListAccessible::RowObject(int row, int part) const {
    if (row < 0 || row >= rows_->AccessibleRowCount())
        return nullptr;
    if (part >= rows_->AccessibleButtonCount(row))
        return nullptr;
    const auto key = std::make_pair(row, part);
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
    return RowObject(index - widgets);
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (auto* row = dynamic_cast<const ListRowAccessible*>(child)) {
        if (row->Part() >= 0 || !row->isValid())
            return -1;
        return WidgetCount() + row->Row();
    }
    return DrawnAccessible::indexOfChild(child);
}

QAccessibleInterface* ListAccessible::focusChild() const {
    if (!widget()->hasFocus())
        return DrawnAccessible::focusChild();
    return RowObject(rows_->AccessibleCurrentRow());
}
