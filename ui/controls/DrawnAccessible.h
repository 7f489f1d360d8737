// What screen readers see of a drawn control: the role the control stores on itself (property
// "skarvelRole") and its children, leaving out the ones marked decorative (property
// "skarvelDecorative"), so ornaments and icons that only repeat a text are not read out.
// A decorative widget's own interface says it is invisible.
#pragma once

#include <QAccessibleWidget>

class DrawnAccessible : public QAccessibleWidget {
public:
    DrawnAccessible(QWidget* w, QAccessible::Role role);

    // Whether `w` is left out of the tree.
    static bool IsDecorative(const QObject* w);
    // Marks `w` decorative (or not).
    static void SetDecorative(QWidget* w, bool decorative);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessible::State state() const override;
    // The value is the widget's property "skarvelValue" (a drop-down's chosen item).
    QString text(QAccessible::Text t) const override;

protected:
    // The children that are read out, in stacking order.
    QList<QWidget*> ShownChildren() const;
};
