#include "ui/controls/AccessibleFactory.h"

#include "ui/controls/AccessibleRows.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ButtonAccessible.h"
#include "ui/controls/DrawnAccessible.h"
#include "ui/controls/ListAccessible.h"

namespace {
QAccessibleInterface* Make(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (auto* rows = dynamic_cast<AccessibleRows*>(object))
        return new ListAccessible(w, rows);
    if (auto* button = qobject_cast<CAmbelButton*>(object))
        return new ButtonAccessible(button);
    const QVariant role = w->property("skarvelRole");
    if (role.isValid())
        return new DrawnAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    if (DrawnAccessible::IsDecorative(w))
        return new DrawnAccessible(w, QAccessible::Graphic);
    return nullptr;
}
} // namespace

namespace AccessibleFactory {
void Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Make);
    }
}
} // namespace AccessibleFactory
