// Runs the wizard program as main() does, with a script driving it from its own thread, in a
// home folder of its own (so the desktop entry and icon it writes land in the run's folder). The
// browser hand-off is recorded instead of starting a browser.
#pragma once

#include "tests/e2e/WizardDriver.h"

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class FlowRun {
public:
    struct Result {
        int exitCode = -1;
        std::string failure; // the driver's first failure; empty when the script went through
        std::vector<QUrl> opened;
        std::string home;    // the run's home folder (kept for the caller to look into)
    };

    // `script` runs once the window is on screen; the run ends when the wizard ends (or the
    // script fails, which closes it).
    static Result Run(const std::function<void(WizardDriver&)>& script);

    // Removes a run's home folder.
    static void RemoveHome(const Result& r);
};
