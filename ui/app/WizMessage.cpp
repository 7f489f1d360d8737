#include "ui/app/WizMessage.h"

#include <QCoreApplication>

QEvent::Type WizEvent::Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWizMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
    if (target)
        QCoreApplication::postEvent(target, new WizEvent(message, wParam, lParam));
}
