/*
 * Keeps process-wide bookkeeping of modal runs: a depth count, a list of open runs (innermost
 * last) and an abandoning flag. Exec registers the run, spins its local loop and unregisters it.
 * End stores the result and exits the loop only if it is running.
 */
#include "ui/app/ModalRun.h"

#include "ui/app/FocusReturn.h"
#include "core/wizard/Messages.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace {
int g_depth = 0;
bool g_abandoning = false;
std::vector<ModalRun*> g_open; // innermost last
} // namespace

ModalRun::ModalRun() : opener_(QApplication::focusWidget()) {
    window_ = opener_ ? opener_->window() : QApplication::activeWindow();
}

int ModalRun::Depth() { return g_depth; }

bool ModalRun::Abandoning() { return g_abandoning; }

void ModalRun::StopAbandoning() { g_abandoning = false; }

void ModalRun::AbandonAll() {
    g_abandoning = true;
    // Works from a copy of the list and ends the innermost run first.
    const std::vector<ModalRun*> open = g_open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->End(IDCANCEL);
}

int ModalRun::Exec() {
    // An End called before Exec only stored the result, which is returned here without entering
    // the loop.
    if (ended_)
        return result_; // ended before it started (an immediate answer)
    if (g_abandoning)
        return IDCANCEL;
    running_ = true;
    ++g_depth;
    g_open.push_back(this);
    loop_.exec(QEventLoop::DialogExec);
    g_open.erase(std::remove(g_open.begin(), g_open.end(), this), g_open.end());
    --g_depth;
    running_ = false;
    // The depth is already decremented, so the last argument tells whether an outer run is still
    // open.
    FocusReturn::Restore(opener_, window_, g_depth > 0);
    return result_;
}

void ModalRun::End(int result) {
    result_ = result;
    ended_ = true;
    if (running_)
        loop_.exit(result);
}
