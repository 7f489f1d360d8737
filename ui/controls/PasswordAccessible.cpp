/*
 * Gives accessibility clients a password view of a QLineEdit. The field's value and every text
 * range come back as masking characters, one per real character, so lengths and offsets still
 * match the field. The cursor and a single selection pass straight through to the line edit, so a
 * reader can move over the field without learning its content. Character geometry, hit testing and
 * attributes return nothing. Only the TextInterface is handed out; every other interface request
 * goes to QAccessibleWidget.
 */
#include "ui/controls/PasswordAccessible.h"

#include <QLineEdit>

#include <algorithm>

namespace {
constexpr QChar kBullet(0x25CF);
} // namespace

PasswordAccessible::PasswordAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The widget is always the QLineEdit given to the constructor, so this cast holds.
QLineEdit* PasswordAccessible::Edit() const {
    return static_cast<QLineEdit*>(widget());
}

QString PasswordAccessible::Masked(const QString& text) {
    // Same length as the text, so "abc" becomes three masking characters and offsets line up with
    // the real field.
    return QString(text.size(), kBullet);
}

bool PasswordAccessible::HidesText(const QObject* object) {
    auto* edit = qobject_cast<const QLineEdit*>(object);
    // Only Normal echo shows the text, so every other echo mode counts as hiding it; a null
    // object, or one that is not a line edit, gives false.
    return edit && edit->echoMode() != QLineEdit::Normal;
}

QAccessible::State PasswordAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.passwordEdit = true;
    // Editable and read-only follow the edit's read-only flag in opposite senses.
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.focusable = true;
    return s;
}

QString PasswordAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Masked(Edit()->text());
    // With no accessible name set, the placeholder text names the field instead.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return Edit()->placeholderText();
    return QAccessibleWidget::text(t);
}

void* PasswordAccessible::interface_cast(QAccessible::InterfaceType t) {
    // No editable-text interface: nothing may copy the secret out through us.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void PasswordAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    // Only one selection exists, at index 0; any other index, or no selected text, yields 0 and 0.
    if (index == 0 && Edit()->hasSelectedText()) {
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }
}

int PasswordAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

void PasswordAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void PasswordAccessible::removeSelection(int index) {
    if (index == 0)
        Edit()->deselect();
}

void PasswordAccessible::setSelection(int index, int start, int end) {
    // QLineEdit takes a start and a length, so start 2 and end 5 select 3 characters.
    if (index == 0)
        Edit()->setSelection(start, end - start);
}

int PasswordAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void PasswordAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString PasswordAccessible::text(int start, int end) const {
    // A range running backwards gives an empty string; on a five-character password, (1, 3)
    // returns two masking characters.
    return Masked(Edit()->text()).mid(start, std::max(0, end - start));
}

int PasswordAccessible::characterCount() const {
    // The real length, equal to the length of the masked text.
    return static_cast<int>(Edit()->text().size());
}

QRect PasswordAccessible::characterRect(int) const {
    return {}; // the bullets' places say nothing a reader needs
}

int PasswordAccessible::offsetAtPoint(const QPoint&) const {
    // -1 reports that no character lies at any point.
    return -1;
}

QString PasswordAccessible::attributes(int offset, int* start, int* end) const {
    *start = *end = offset;
    return {};
}
