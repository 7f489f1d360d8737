// Where the keyboard focus goes when a page or pop-up opens and when a modal run (a pop-up, the
// waiting panel, the About box) ends: always onto a control a person can operate, never onto the
// page, the overlay or the hidden waiting animation, so arrows, Enter and typed keys keep working
// and a screen reader's last focus event names what really has the focus.
#pragma once

class QWidget;

namespace FocusReturn {
// A control a person operates: shown, enabled, reached by Tab, and not a page, a pop-up's panel,
// a holding pane or an animation.
bool IsControl(const QWidget* w);
// The first control inside `scope` in Tab order, or nullptr.
QWidget* FirstControl(QWidget* scope);
// Focuses what `scope` (a page or pop-up) starts on: its chosen control, else its default button,
// else its first control; `scope` itself when it has none.
void FocusStart(QWidget* scope);
// After a modal run: back to `opener` when it is still a control, else to the start control of
// the pop-up or page now shown in `window`. `nested` says another run is still open (it will
// place the focus itself unless `opener` is a control).
void Restore(QWidget* opener, QWidget* window, bool nested);
} // namespace FocusReturn
