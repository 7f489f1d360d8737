// The application object: prepares the process and runs the main window until the wizard ends.
#pragma once

#include <QApplication>

class CSkarvelApp : public QApplication {
    Q_OBJECT
public:
    CSkarvelApp(int& argc, char** argv);

    // Shows the main window and returns when it has closed.
    int Run();
};
