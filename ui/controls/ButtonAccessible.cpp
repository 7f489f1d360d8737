/*
 * Describes a CAmbelButton to assistive technology. The role, name, description, states and
 * actions are all read from the button each time they are asked for, so changes to its toggle
 * kind, caption or check state show up at once. Both offered actions end in the button's own
 * Press.
 */
#include "ui/controls/ButtonAccessible.h"

#include "ui/controls/AmbelButton.h"

#include <QRegularExpression>

namespace {
QAccessible::Role RoleOf(const CAmbelButton* b) {
    // A button that is not a toggle is a push button. A toggle in group 0 is a check box, and a
    // toggle in any other group is a radio button.
    if (!b->IsToggle())
        return QAccessible::Button;
    return b->Group() == 0 ? QAccessible::CheckBox : QAccessible::RadioButton;
}
} // namespace

ButtonAccessible::ButtonAccessible(CAmbelButton* button)
    : DrawnAccessible(button, RoleOf(button)) {}

CAmbelButton* ButtonAccessible::Button() const {
    return static_cast<CAmbelButton*>(widget());
}

QAccessible::Role ButtonAccessible::role() const {
    return RoleOf(Button());
}

QString ButtonAccessible::SpokenCaption(const QString& caption) {
    // Static, so the pattern is built once. For example, "< Back" loses the arrow and its leading
    // blank, leaving "Back".
    static const QRegularExpression arrows(QStringLiteral("[<>]"));
    QString spoken = caption;
    spoken.remove(arrows);
    return spoken.simplified();
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        // An explicit accessible name wins; the cleaned caption is used only when that name is
        // empty.
        return name.isEmpty() ? SpokenCaption(Button()->text()) : name;
    }
    // The tooltip stands in for the description only while no accessible description is set.
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return widget()->toolTip();
    return DrawnAccessible::text(t);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State s = DrawnAccessible::state();
    const CAmbelButton* b = Button();
    if (b->IsToggle()) {
        s.checkable = true;
        s.checked = b->isChecked();
    }
    // Pressed follows isDown, so a button held down with the mouse or key reports pressed.
    s.pressed = b->isDown();
    return s;
}

QStringList ButtonAccessible::actionNames() const {
    // A disabled button lists no actions, and doAction ignores requests to it.
    if (!Button()->isEnabled())
        return {};
    if (Button()->IsToggle())
        return {toggleAction(), pressAction()};
    return {pressAction()};
}

void ButtonAccessible::doAction(const QString& actionName) {
    CAmbelButton* b = Button();
    if (!b->isEnabled())
        return;
    // The toggle action is honoured only on toggle buttons; both names lead to the same Press
    // call.
    if (actionName == pressAction() || (actionName == toggleAction() && b->IsToggle()))
        b->Press();
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    // Space is reported as the key for both press and toggle.
    if (actionName == pressAction() || actionName == toggleAction())
        return {QStringLiteral("Space")};
    return {};
}
