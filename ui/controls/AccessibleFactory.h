// Tells Qt's accessibility layer how to present our drawn controls: the buttons, the lists with
// their rows, and every widget that stores its role on itself ("skarvelRole") or is marked
// decorative. Installed as the application starts, and again by the first control built, which
// puts it in front of Qt's own widget factory.
#pragma once

namespace AccessibleFactory {
void Install();
}
