// The wizard's buttons to screen readers: a push button, a check box or a radio button (by the
// button's toggle kind), named by its accessible name or else by its caption without the arrow
// marks, with its checked and pressed states, and the press and toggle actions.
#pragma once

#include "ui/controls/DrawnAccessible.h"

class CAmbelButton;

class ButtonAccessible : public DrawnAccessible {
public:
    explicit ButtonAccessible(CAmbelButton* button);

    // The caption as spoken: arrow marks ("<", ">") and runs of blanks dropped.
    static QString SpokenCaption(const QString& caption);

    // Follows the button's toggle kind, which may be set after the object is made.
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // QAccessibleWidget already serves the action interface; these replace its actions.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    CAmbelButton* Button() const;
};
