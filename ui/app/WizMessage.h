// Window messages as Qt events. PostWizMessage is the one way pages, the host, the main window
// and worker threads talk to each other; it is safe from any thread.
#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

class WizEvent : public QEvent {
public:
    WizEvent(int message, qintptr wParam, qintptr lParam)
        : QEvent(Type()), message(message), wParam(wParam), lParam(lParam) {}

    static QEvent::Type Type();

    const int message;
    const qintptr wParam;
    const qintptr lParam;
};

// Queues (message, wParam, lParam) for `target`, handled later on the target's thread. A target
// destroyed before delivery simply drops its pending messages; callers must still keep the
// target alive while they post (workers are joined before their page goes).
void PostWizMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);
