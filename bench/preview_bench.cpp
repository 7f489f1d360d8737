// The camera preview's cost per frame: fetch one snapshot (whole response), decode it scaled to
// the 320 x 170 box, hand it over as the page does; then the CPU share of one core when frames
// follow at the preview's refresh (500 ms after each one). Runs against a camera of the
// simulator, e.g.
//   scripts/netns run --sim build/release/bin/skarvel-sim --scenario tests/setup/cameras.json
//       -- build/release/bin/skarvel_bench_preview 10.77.0.42 admin porch22 40
// (one command line)
#include "core/net/HttpGet.h"
#include "core/setup/SnapshotReader.h"
#include "ui/controls/Preview.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ADDRESS USER PASSWORD [FRAMES]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const int frames = argc > 4 ? std::atoi(argv[4]) : 30;
    HttpGet http;
    std::mutex handOver;
    QImage shown;
    std::vector<double> fetchMs, decodeMs, totalMs, fullDecodeMs;
    size_t bytes = 0;
    QSize full;
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        http.Connect(argv[1], argv[2], argv[3], 3000, 0, 80);
        auto picture = ReadSnapshot(http, {});
        const auto t1 = std::chrono::steady_clock::now();
        if (!picture) {
            std::fprintf(stderr, "no picture (%s)\n", http.ErrorText().c_str());
            return 1;
        }
        QImage image = CPreview::Decode(*picture, QSize(320, 170));
        {
            std::lock_guard lock(handOver);
            shown = std::move(image);
        }
        const auto t2 = std::chrono::steady_clock::now();
        fetchMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        decodeMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totalMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        bytes = picture->size();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (i < 5) { // for comparison only, outside the timed cadence
            const auto f0 = std::chrono::steady_clock::now();
            QImage whole = QImage::fromData(reinterpret_cast<const uchar*>(picture->data()),
                                            static_cast<int>(picture->size()), "JPEG");
            full = whole.size();
            fullDecodeMs.push_back(std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - f0).count());
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("frames %d, picture %dx%d, %zu bytes, shown %dx%d\n", frames, full.width(),
                full.height(), bytes, shown.width(), shown.height());
    std::printf("median per frame: fetch %.2f ms, decode+hand-over %.2f ms, total %.2f ms\n",
                Median(fetchMs), Median(decodeMs), Median(totalMs));
    std::printf("median full-size decode (comparison): %.2f ms\n", Median(fullDecodeMs));
    std::printf("CPU share of one core at the refresh cadence: %.1f %% (%.2f s CPU in %.2f s)\n",
                100.0 * cpu / wall, cpu, wall);
    return 0;
}
