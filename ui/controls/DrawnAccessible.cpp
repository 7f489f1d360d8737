/*
 * Gives a drawn widget an accessibility interface whose children are its child widgets that are
 * not separate windows and not marked decorative. The shown list is rebuilt on every query, so
 * childCount, child and indexOfChild agree as long as the children do not change between calls.
 */
#include "ui/controls/DrawnAccessible.h"

#include <QWidget>

DrawnAccessible::DrawnAccessible(QWidget* w, QAccessible::Role role)
    : QAccessibleWidget(w, role) {}

bool DrawnAccessible::IsDecorative(const QObject* w) {
    return w && w->property("skarvelDecorative").toBool();
}

void DrawnAccessible::SetDecorative(QWidget* w, bool decorative) {
    w->setProperty("skarvelDecorative", decorative);
}

QList<QWidget*> DrawnAccessible::ShownChildren() const {
    QList<QWidget*> shown;
    for (QObject* o : widget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Top-level windows among the children are left out, as are decorative widgets.
        if (w && !w->isWindow() && !IsDecorative(w))
            shown.append(w);
    }
    return shown;
}

int DrawnAccessible::childCount() const {
    return static_cast<int>(ShownChildren().size());
}

QAccessibleInterface* DrawnAccessible::child(int index) const {
    const QList<QWidget*> shown = ShownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int DrawnAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object())
        return -1;
    // A child that is not a widget, or is not among the shown ones, gives -1.
    return static_cast<int>(ShownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

QString DrawnAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return widget()->property("skarvelValue").toString();
    return QAccessibleWidget::text(t);
}

QAccessible::State DrawnAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (IsDecorative(widget()))
        s.invisible = true;
    // An error line with nothing to say is not there for a reader.
    if (role() == QAccessible::AlertMessage && text(QAccessible::Name).isEmpty())
        s.invisible = true;
    return s;
}
