// What screen readers get of a password field (a QLineEdit whose echo mode hides its text): the
// password-text role, and bullets in place of every character, in the field's value, its text and
// the text-change events it sends (AccessibleEventFilter rewrites those). A field shown in the clear is left to Qt's own interface.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

class PasswordAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PasswordAccessible(QLineEdit* edit);

    // One bullet per character of `text`: what may leave the program instead of a secret.
    static QString Masked(const QString& text);
    // Whether `object` is a line edit that hides what it holds right now.
    static bool HidesText(const QObject* object);

    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

private:
    QLineEdit* Edit() const;
};
