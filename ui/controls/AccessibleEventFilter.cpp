#include "ui/controls/AccessibleEventFilter.h"

#include "ui/controls/ListAccessible.h"
#include "ui/controls/PasswordAccessible.h"

#include <QAccessible>
#include <QLineEdit>

namespace {
QAccessible::UpdateHandler g_next = nullptr;

void Filter(QAccessibleEvent* e);

// Passes `e` on to whatever handled events before us (Qt's bridge when that was nobody). Qt
// hands an event to the platform only while no handler is installed, so we step aside for the
// one call.
void Forward(QAccessibleEvent* e) {
    QAccessible::installUpdateHandler(g_next);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(Filter);
}

void ForwardMasked(QAccessibleEvent* e) {
    QObject* edit = e->object();
    // An interface made while the field still showed its text would tell it; make ours instead.
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(edit);
    if (cached && !dynamic_cast<PasswordAccessible*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    using P = PasswordAccessible;
    switch (e->type()) {
    case QAccessible::TextInserted: {
        auto* in = static_cast<QAccessibleTextInsertEvent*>(e);
        QAccessibleTextInsertEvent masked(edit, in->changePosition(), P::Masked(in->textInserted()));
        Forward(&masked);
        break;
    }
    case QAccessible::TextRemoved: {
        auto* out = static_cast<QAccessibleTextRemoveEvent*>(e);
        QAccessibleTextRemoveEvent masked(edit, out->changePosition(), P::Masked(out->textRemoved()));
        Forward(&masked);
        break;
    }
    default: {
        auto* up = static_cast<QAccessibleTextUpdateEvent*>(e);
        QAccessibleTextUpdateEvent masked(edit, up->changePosition(), P::Masked(up->textRemoved()),
                                          P::Masked(up->textInserted()));
        Forward(&masked);
        break;
    }
    }
}

void Filter(QAccessibleEvent* e) {
    const QAccessible::Event type = e->type();
    const bool textChange = type == QAccessible::TextInserted ||
                            type == QAccessible::TextRemoved || type == QAccessible::TextUpdated;
    if (textChange && PasswordAccessible::HidesText(e->object()))
        return ForwardMasked(e);
    if (type == QAccessible::Focus && e->object()) {
        auto* list = dynamic_cast<ListAccessible*>(e->accessibleInterface());
        if (QAccessibleInterface* row = list ? list->focusChild() : nullptr) {
            QAccessibleEvent focus(row, QAccessible::Focus);
            return Forward(&focus);
        }
    }
    Forward(e);
}
} // namespace

namespace AccessibleEventFilter {
void Install() {
    // A handler put in after ours (a test's recorder) is kept behind ours.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Filter);
    if (before != Filter)
        g_next = before;
}
} // namespace AccessibleEventFilter
