#include "ui/app/SkarvelApp.h"

#include "ui/app/FirstFrameReport.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QScreen>

CSkarvelApp::CSkarvelApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Skarvel"));
    setApplicationDisplayName(QStringLiteral("Setup Wizard"));
    // The desktop entry and the icon are installed under this id; Wayland compositors match the
    // window to them by it.
    setDesktopFileName(QStringLiteral(SKARVEL_APP_ID));
    setQuitOnLastWindowClosed(true);
    // The home page's background takes milliseconds to draw (most of it the first use of the
    // fonts): start it now, beside the main window's set-up, so it is ready for the first frame.
    const QScreen* screen = primaryScreen();
    ResourceImages::RenderAhead(IDB_BG_HOME, QSize(860, 640),
                                screen ? screen->devicePixelRatio() : 1.0);
}

CSkarvelApp::~CSkarvelApp() { ResourceImages::FinishRenderAhead(); }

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
