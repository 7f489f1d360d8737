// One row of a drawn list (button index -1), or one button inside that row (index 0, 1, ...), as an
// object of the accessibility tree. It reads the row live from the list, so it follows changes;
// it is valid while the list exists and still has that row.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

class AccessibleRows;

class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ListRowAccessible(QWidget* list, int row, int part);

    int Row() const { return row_; }
    int Part() const { return part_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    AccessibleRows* Rows() const;

    QPointer<QWidget> list_;
    int row_;
    int part_;
};
