// Helpers shared by the widget tests: a message recorder, and a way to act on a pop-up once it
// is on screen (pop-ups run in nested modal loops, so a test schedules its clicks beforehand).
#pragma once

#include "ui/app/WizMessage.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Collects the window messages posted to it.
class MessageLog : public QObject {
public:
    struct Entry {
        int message;
        qintptr wParam, lParam;
    };
    std::vector<Entry> entries;

    bool event(QEvent* e) override {
        if (e->type() != WizEvent::Type())
            return QObject::event(e);
        auto* m = static_cast<WizEvent*>(e);
        entries.push_back({m->message, m->wParam, m->lParam});
        return true;
    }
    // Delivers what is queued, then returns the entries with `message`.
    std::vector<Entry> Take(int message) {
        QApplication::processEvents();
        std::vector<Entry> hits;
        for (const Entry& e : entries)
            if (e.message == message)
                hits.push_back(e);
        entries.clear();
        return hits;
    }
};

// The first visible widget of type T, or nullptr.
template <typename T> T* FindVisible() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Calls `act` with the first visible T as soon as one shows up (checked every 10 ms, for at
// most two seconds).
template <typename T> void WhenShown(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    auto* tries = new int(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        if (T* t = FindVisible<T>()) {
            poll->stop();
            poll->deleteLater();
            delete tries;
            act(t);
        } else if (++*tries > 200) {
            poll->stop();
            poll->deleteLater();
            delete tries;
        }
    });
    poll->start();
}
