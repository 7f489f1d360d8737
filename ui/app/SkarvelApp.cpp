#include "ui/app/SkarvelApp.h"

#include "ui/app/FirstFrameReport.h"
#include "ui/app/SkarvelDlg.h"

CSkarvelApp::CSkarvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    sinceStart_.start();
    setApplicationName(QStringLiteral("Skarvel"));
    setApplicationDisplayName(QStringLiteral("Setup Wizard"));
    // The desktop entry and the icon are installed under this id; Wayland compositors match the
    // window to them by it.
    setDesktopFileName(QStringLiteral(SKARVEL_APP_ID));
    setQuitOnLastWindowClosed(true);
}

int CSkarvelApp::Run() {
    CSkarvelDlg window;
    CFirstFrameReport report(window.Host(), qEnvironmentVariable(CFirstFrameReport::kVariable),
                             sinceStart_);
    window.show();
    return exec();
}
