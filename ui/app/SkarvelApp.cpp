#include "ui/app/SkarvelApp.h"

#include "ui/app/FirstFrameReport.h"
#include "ui/app/SkarvelDlg.h"

CSkarvelApp::CSkarvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Skarvel"));
    setApplicationDisplayName(QStringLiteral("Setup Wizard"));
    // The desktop entry and the icon are installed under this id; Wayland compositors match the
    // window to them by it.
    setDesktopFileName(QStringLiteral(SKARVEL_APP_ID));
    setQuitOnLastWindowClosed(true);
}

int CSkarvelApp::Run(const std::function<void(CSkarvelDlg&)>& shown) {
    const auto report = FirstFrameReport::FromEnvironment(); // start-up benchmark only
    CSkarvelDlg window;
    window.show();
    if (shown)
        shown(window);
    return exec();
}

int RunSkarvel(int& argc, char** argv, const std::function<void(CSkarvelDlg&)>& shown) {
    CSkarvelApp app(argc, argv);
    return app.Run(shown);
}
