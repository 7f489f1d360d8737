#include "ui/app/WizMessage.h"

#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

namespace {
// Qt hands a posted event from the worker to the receiving thread under its own lock, which
// ThreadSanitizer cannot see (Qt is not built with it). Without this edge, a message read before
// the event loop has taken the worker's wake-up is reported as a race on the event itself. Each
// post releases this token after the event is built; every delivery acquires it first.
char g_postedHandOff;

bool AcquirePostedHandOff(void**) {
    __tsan_acquire(&g_postedHandOff);
    return false; // only watches: delivery goes on as usual
}

const bool g_handOffWatched =
    QInternal::registerCallback(QInternal::EventNotifyCallback, AcquirePostedHandOff);
} // namespace
#endif

QEvent::Type WizEvent::Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWizMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
    if (!target)
        return;
    auto* event = new WizEvent(message, wParam, lParam);
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&g_postedHandOff);
#endif
    QCoreApplication::postEvent(target, event);
}
