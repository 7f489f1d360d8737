// Tells Qt's accessibility layer how to present our drawn controls: the buttons, the lists with
// their rows, and every widget that stores its role on itself ("skarvelRole") or is marked
// decorative. Installed once, by the first control built.
#pragma once

namespace AccessibleFactory {
void Install();
}
