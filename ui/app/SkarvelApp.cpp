#include "ui/app/SkarvelApp.h"

#include "ui/app/SkarvelDlg.h"

CSkarvelApp::CSkarvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Skarvel"));
    setApplicationDisplayName(QStringLiteral("Setup Wizard"));
    setDesktopFileName(QStringLiteral("skarvel"));
    setQuitOnLastWindowClosed(true);
}

int CSkarvelApp::Run(const std::function<void(CSkarvelDlg&)>& shown) {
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
