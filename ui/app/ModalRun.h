// A modal run inside the one window: a local event loop that ends with a result. The overlay,
// the pop-up pages, the About box and the waiting panel use it instead of separate dialogs.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

class ModalRun {
public:
    // Remembers the control that has the focus now (the one that opens the run): the focus
    // returns there when the run ends, or to the shown page's or pop-up's start control.
    ModalRun();

    // Runs until End() is called; returns End's result.
    int Exec();
    void End(int result);
    bool Running() const { return running_; }

    // How many modal runs are open right now (UI thread only); the host holds page changes
    // back while this is not zero, so no page is destroyed under a running loop.
    static int Depth();

    // Ends every open modal run with IDCANCEL and makes runs started from now on end at once,
    // so a wizard that is being closed unwinds its pop-ups and panels instead of waiting on
    // them (UI thread only).
    static void AbandonAll();
    static bool Abandoning();
    // The closing is over (the wizard has ended): modal runs behave as before again.
    static void StopAbandoning();

private:
    QEventLoop loop_;
    QPointer<QWidget> opener_;
    QPointer<QWidget> window_;
    int result_ = 0;
    bool running_ = false;
    bool ended_ = false;
};
