#include "ui/app/ModalRun.h"

namespace {
int g_depth = 0;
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
    return result_;
}

void ModalRun::End(int result) {
    result_ = result;
    ended_ = true;
    if (running_)
        loop_.exit(result);
}
