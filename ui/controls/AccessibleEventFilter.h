// Stands between Qt's widgets and the platform's accessibility bridge and corrects what they
// report: text changes of a password field go out as bullets (the line edit reports the typed
// characters themselves), and the focus arriving on one of our drawn lists is reported on its
// current row, so a screen reader reads that row rather than just "list".
#pragma once

namespace AccessibleEventFilter {
// Puts the filter in front of whatever handles events now. Safe to call more than once; UI
// thread only.
void Install();
} // namespace AccessibleEventFilter
