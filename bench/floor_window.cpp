// The floor for the start-up and memory figures: the least a Qt Widgets program can do that
// looks like our window, one translucent frameless 874 x 654 window with one label. It reports
// its first painted frame the way the wizard does (SKARVEL_REPORT_FIRST_FRAME=<file>: the
// monotonic clock in nanoseconds and the peak resident set in KiB; with
// SKARVEL_QUIT_AFTER_FIRST_FRAME=1 it then quits). It links Qt alone, on purpose.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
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

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint) {
            seen_ = true;
            QMetaObject::invokeMethod(this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* file = std::getenv("SKARVEL_REPORT_FIRST_FRAME");
        if (file && *file) {
            if (FILE* f = std::fopen(file, "w")) {
                std::fprintf(f, "%lld %ld\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                             PeakRssKib());
                std::fclose(f);
            }
        }
        const char* quit = std::getenv("SKARVEL_QUIT_AFTER_FIRST_FRAME");
        if (quit && std::strcmp(quit, "1") == 0)
            QCoreApplication::quit();
    }
    bool seen_ = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setFixedSize(874, 654);
    QLabel label(QStringLiteral("Setup Wizard"), &window);
    label.move(40, 40);
    FirstPaint watch;
    label.installEventFilter(&watch);
    window.show();
    return app.exec();
}
