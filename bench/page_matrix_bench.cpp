// Every page and every pop-up kind, in every language: build, lay out and paint, each
// combination repeated; prints the slowest combination (by its median) and the slowest of each
// page and kind. Offscreen unless QT_QPA_PLATFORM says otherwise; nothing searches or connects
// beyond loopback (the search has no adapters; the preview points at 127.0.0.1).
//
//   skarvel_bench_pages [--repeat R]
//
// Output lines: "combo page N lang L median_ms min_ms max_ms cpu_ms" for each page and kind's
// slowest language (wall clock; cpu_ms the median CPU time of the UI thread), then
// "slowest WHAT lang L median_ms min_ms max_ms cpu_ms".
#include "core/lang/LanguageTables.h"
#include "core/lang/Languages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/TransparentPage.h"
#include "ui/pages/WizardPage.h"
#include "tools/SampleRun.h"

#include <QApplication>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Figure {
    double median = 0, min = 0, max = 0;
    double cpu = 0; // median CPU time of the UI thread: the work without the machine's load
};

Figure Summarise(std::vector<double> v, std::vector<double> cpu) {
    std::sort(v.begin(), v.end());
    std::sort(cpu.begin(), cpu.end());
    return {v[v.size() / 2], v.front(), v.back(), cpu[cpu.size() / 2]};
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}


PopupParams ParamsFor(int kind) {
    PopupParams p;
    switch (kind) {
    case POPUP_MAC_DISPLAY: p.text1 = QStringLiteral("00:1B:FE:88:00:10"); break;
    case POPUP_ALARM: p.number1 = 1; p.number2 = 1; break;
    case POPUP_PREVIEW:
        p.text1 = QStringLiteral("127.0.0.1"); // nothing listens: the fetch fails at once
        p.text2 = QStringLiteral("admin");
        p.text3 = QStringLiteral("x");
        break;
    case POPUP_ERROR: p.text1 = QStringLiteral("Unable to connect to the recorder."); break;
    default: break;
    }
    return p;
}

struct Row {
    std::string what;
    int lang = 0;
    Figure figure;
};
} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int repeat = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));

    DeviceSearchOptions noNetwork;
    noNetwork.adapters = [] { return std::vector<std::string>{}; };
    CSkarvelDlg window(/*writeIcon=*/false, noNetwork);
    window.show();
    window.StartHostNow();
    CInterDialog* host = window.Host();
    FillSampleRun(*host);
    QApplication::processEvents();

    std::vector<int> kinds;
    for (int kind = 0; kind <= 24; ++kind)
        if (PopupClassName(kind))
            kinds.push_back(kind);

    std::vector<Row> worstOf; // per page or kind: its slowest language
    auto keep = [&](const std::string& what, int lang, const Figure& f) {
        for (Row& r : worstOf)
            if (r.what == what) {
                if (f.median > r.figure.median)
                    r = {what, lang, f};
                return;
            }
        worstOf.push_back({what, lang, f});
    };

    for (int lang = 0; lang < kLanguageCount; ++lang) {
        SetCurrentLanguage(lang);
        if (!WriteLanguageTable(lang))
            std::fprintf(stderr, "language %d has no table\n", lang);
        for (int page = 1; page <= 14; ++page) {
            std::vector<double> ms, cpu;
            for (int r = 0; r < repeat; ++r) {
                host->ShowPage(page == 1 ? 2 : 1); // a different page first: build anew
                QApplication::processEvents();
                const double c0 = ThreadCpuMs();
                const auto t0 = Clock::now();
                host->ShowPage(page);
                QApplication::processEvents();
                QPixmap shot = host->grab();
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                cpu.push_back(ThreadCpuMs() - c0);
                if (shot.isNull() || host->ShownPageNumber() != page) {
                    std::fprintf(stderr, "page %d did not show (lang %d)\n", page, lang);
                    return 1;
                }
            }
            keep("page " + std::to_string(page), lang, Summarise(ms, cpu));
        }
        host->ShowPage(3);
        QApplication::processEvents();
        for (int kind : kinds) {
            std::vector<double> ms, cpu;
            for (int r = 0; r < repeat; ++r) {
                const double c0 = ThreadCpuMs();
                const auto t0 = Clock::now();
                {
                    CTransparentPage overlay(host, kind, ParamsFor(kind));
                    overlay.ShowStill();
                    QApplication::processEvents();
                    QPixmap shot = host->grab();
                    ms.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    cpu.push_back(ThreadCpuMs() - c0);
                    if (shot.isNull())
                        return 1;
                }
                QApplication::processEvents(); // let what the pop-up left behind go
            }
            keep("popup " + std::to_string(kind), lang, Summarise(ms, cpu));
        }
    }
    const Row* slowest = &worstOf.front();
    for (const Row& r : worstOf) {
        std::printf("combo %s lang %d %.2f %.2f %.2f %.2f\n", r.what.c_str(), r.lang,
                    r.figure.median, r.figure.min, r.figure.max, r.figure.cpu);
        if (r.figure.median > slowest->figure.median)
            slowest = &r;
    }
    std::printf("slowest %s lang %d %.2f %.2f %.2f %.2f\n", slowest->what.c_str(), slowest->lang,
                slowest->figure.median, slowest->figure.min, slowest->figure.max,
                slowest->figure.cpu);
    return 0;
}
