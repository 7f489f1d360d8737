#include "ui/controls/AccessibleFactory.h"

#include "ui/controls/AccessibleEventFilter.h"
#include "ui/controls/AccessibleRows.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ButtonAccessible.h"
#include "ui/controls/DrawnAccessible.h"
#include "ui/controls/ListAccessible.h"
#include "ui/controls/PasswordAccessible.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {
QAccessibleInterface* Make(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (PasswordAccessible::HidesText(object))
        return new PasswordAccessible(static_cast<QLineEdit*>(w));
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
    // Qt asks the factory installed last first. Its own widget factory is installed while the
    // application starts, after our start-up hook; installing ours again puts it in front, so
    // our role wins also for plain Qt widgets (a QLabel icon, a QScrollArea).
    QAccessible::removeFactory(Make);
    QAccessible::installFactory(Make);
    AccessibleEventFilter::Install();
}
} // namespace AccessibleFactory

// Installed as the application starts, before any widget exists: an interface that Qt made for a
// page before the first control was built would otherwise stay in its cache for good.
namespace {
void InstallAtStart() { AccessibleFactory::Install(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)
