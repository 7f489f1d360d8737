#include "ui/app/SkarvelApp.h"

#include "ui/app/FirstFrameReport.h"
#include "ui/app/SkarvelDlg.h"

CSkarvelApp::CSkarvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Skarvel"));
    setApplicationDisplayName(QStringLiteral("Setup Wizard"));
    setDesktopFileName(QStringLiteral("skarvel"));
    setQuitOnLastWindowClosed(true);
}

int CSkarvelApp::Run() {
    const auto report = FirstFrameReport::FromEnvironment(); // start-up benchmark only
    CSkarvelDlg window;
    window.show();
    return exec();
}
