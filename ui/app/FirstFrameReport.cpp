/*
 * Installs itself as an application event filter and waits for the first paint event of a
 * CHomeDlg. That event only queues Write, which runs once the event loop is back, removes the
 * filter, and writes one line "nanoseconds peak-KiB" to the file. With quitAfter set, the program
 * then exits with 0 when the file was written and closed, else 1.
 */
#include "ui/app/FirstFrameReport.h"

#include "ui/pages/HomeDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
// Reads the VmHWM line of /proc/self/status; 0 when the file cannot be opened or has no such line.
long PeakRssKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}
} // namespace

std::unique_ptr<FirstFrameReport> FirstFrameReport::FromEnvironment() {
    const char* file = std::getenv("SKARVEL_REPORT_FIRST_FRAME");
    // Unset or empty means no report at all, so no event filter is installed.
    if (!file || !*file)
        return nullptr;
    const char* quit = std::getenv("SKARVEL_QUIT_AFTER_FIRST_FRAME");
    return std::make_unique<FirstFrameReport>(QString::fromLocal8Bit(file),
                                              quit && std::strcmp(quit, "1") == 0);
}

FirstFrameReport::FirstFrameReport(QString file, bool quitAfter)
    : file_(std::move(file)), quitAfter_(quitAfter) {
    // The filter sees every object's events, which is why eventFilter cheaply checks pending_
    // first.
    QCoreApplication::instance()->installEventFilter(this);
}

FirstFrameReport::~FirstFrameReport() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
    // The paint event is seen before the page draws; the report follows once the event loop
    // is back, by which time the frame has been drawn and handed to the window system.
    if (!pending_ && event->type() == QEvent::Paint && qobject_cast<CHomeDlg*>(watched)) {
        // pending_ makes sure later paints before Write runs queue no second report.
        pending_ = true;
        QMetaObject::invokeMethod(this, &FirstFrameReport::Write, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrameReport::Write() {
    // Removed first, so the filter costs nothing for the rest of the run.
    QCoreApplication::instance()->removeEventFilter(this);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    if (FILE* f = std::fopen(file_.toLocal8Bit().constData(), "w")) {
        std::fprintf(f, "%lld %ld\n", ns, PeakRssKib());
        // written_ stays false when fopen fails or fclose reports an error.
        written_ = std::fclose(f) == 0;
    }
    if (quitAfter_)
        QCoreApplication::exit(written_ ? 0 : 1);
}
