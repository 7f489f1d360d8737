#include "ui/app/ModalRun.h"

#include "ui/app/FocusReturn.h"

#include <QApplication>

namespace {
int g_depth = 0;
}

ModalRun::ModalRun() : opener_(QApplication::focusWidget()) {
    window_ = opener_ ? opener_->window() : QApplication::activeWindow();
}

int ModalRun::Depth() { return g_depth; }

int ModalRun::Exec() {
    if (ended_)
        return result_; // ended before it started (an immediate answer)
    running_ = true;
    ++g_depth;
    loop_.exec(QEventLoop::DialogExec);
    --g_depth;
    running_ = false;
    FocusReturn::Restore(opener_, window_, g_depth > 0);
    return result_;
}

void ModalRun::End(int result) {
    result_ = result;
    ended_ = true;
    if (running_)
        loop_.exit(result);
}
