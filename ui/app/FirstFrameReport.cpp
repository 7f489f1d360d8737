#include "ui/app/FirstFrameReport.h"

#include "ui/app/InterDialog.h"
#include "ui/pages/WizardPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

CFirstFrameReport::CFirstFrameReport(CInterDialog* host, QString file, QElapsedTimer sinceStart)
    : host_(host), file_(std::move(file)), sinceStart_(sinceStart) {
    // Pages are built anew on every visit, so the filter sits on the application and picks
    // the home page out by the host's own account of what it shows.
    if (!file_.isEmpty())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CFirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !queued_ && host_->ShownPageNumber() == 1 &&
        watched == host_->ShownPage()) {
        queued_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so the line follows the paint that is under way and the flush after it.
        QTimer::singleShot(0, this, &CFirstFrameReport::WriteLine);
    }
    return false;
}

void CFirstFrameReport::WriteLine() {
    QFile out(file_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QByteArray line = "home-page-painted platform=" +
                            QGuiApplication::platformName().toUtf8() +
                            " ms=" + QByteArray::number(sinceStart_.elapsed()) + "\n";
    written_ = out.write(line) == line.size();
}
