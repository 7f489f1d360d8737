// The application object: prepares the process and runs the main window until the wizard ends.
#pragma once

#include <QApplication>

#include <functional>

class CSkarvelDlg;

class CSkarvelApp : public QApplication {
    Q_OBJECT
public:
    CSkarvelApp(int& argc, char** argv);
    ~CSkarvelApp() override;

    // Shows the main window and returns when it has closed. `shown` (empty in the program) is
    // called once the window is on screen and before the event loop runs; a whole-flow test
    // uses it to start driving the window the program built.
    int Run(const std::function<void(CSkarvelDlg&)>& shown = {});
};

// The whole program: builds the application object and runs it. main() is this call; tests
// call it with `shown` to drive exactly what a person starts.
int RunSkarvel(int& argc, char** argv, const std::function<void(CSkarvelDlg&)>& shown = {});
