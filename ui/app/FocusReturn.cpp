/*
 * Decides which widget takes the keyboard focus inside the wizard window. Widgets are sorted by an
 * integer "skarvelRole" property holding a QAccessible role; pages, pop-up panels, panes,
 * animations and windows are never focus targets. FocusStart tries the page's or pop-up's own
 * StartControl, then the first such control in Tab order. Restore runs after a modal run, and
 * ShownScope finds the pop-up or page to fall back on.
 */
#include "ui/app/FocusReturn.h"

#include "ui/pages/PopupPage.h"
#include "ui/pages/WizardPage.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {
int RoleOf(const QWidget* w) {
    const QVariant role = w->property("skarvelRole");
    // -1 is no QAccessible role, so an unmarked widget counts as an ordinary control.
    return role.isValid() ? role.toInt() : -1;
}

// The pop-up on top, else the page shown, inside `window`.
QWidget* ShownScope(QWidget* window) {
    if (!window)
        return nullptr;
    QWidget* page = nullptr;
    QWidget* popup = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // Every visible dialog overwrites the last one, so the final one in findChildren order is
        // kept.
        if (RoleOf(w) == QAccessible::Dialog)
            popup = w; // later in the list is nearer the top
        else if (RoleOf(w) == QAccessible::PropertyPage && !page)
            page = w;
    }
    // A visible pop-up wins over the page beneath it.
    return popup ? popup : page;
}
} // namespace

namespace FocusReturn {
bool IsControl(const QWidget* w) {
    if (!w || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    switch (RoleOf(w)) {
    case QAccessible::PropertyPage:
    case QAccessible::Dialog:
    case QAccessible::Pane:
    case QAccessible::Animation:
    case QAccessible::Window:
        return false;
    default:
        return true;
    }
}

QWidget* FirstControl(QWidget* scope) {
    if (!scope)
        return nullptr;
    // Walk the Tab chain once round from the scope.
    for (QWidget* w = scope->nextInFocusChain(); w && w != scope; w = w->nextInFocusChain())
        if (scope->isAncestorOf(w) && IsControl(w))
            return w;
    return nullptr;
}

void FocusStart(QWidget* scope) {
    if (!scope)
        return;
    QWidget* start = nullptr;
    if (auto* page = qobject_cast<CWizardPage*>(scope))
        start = page->StartControl();
    else if (auto* popup = qobject_cast<CPopupPage*>(scope))
        start = popup->StartControl();
    // A missing, hidden, disabled or non-Tab start control falls back to the first control in Tab
    // order.
    if (!IsControl(start))
        start = FirstControl(scope);
    if (start)
        start->setFocus(Qt::OtherFocusReason);
    else
        scope->setFocus(Qt::OtherFocusReason);
}

void Restore(QWidget* opener, QWidget* window, bool nested) {
    if (IsControl(opener)) {
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    // When another run is still open and the opener is gone, the focus is left alone for that run
    // to place.
    if (nested)
        return;
    if (QWidget* scope = ShownScope(window))
        FocusStart(scope);
}
} // namespace FocusReturn
