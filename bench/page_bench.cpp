// Time to build a page in the host and paint it once, offscreen.
//   build/release/bin/skarvel_bench_page --benchmark_repetitions=5
#include "ui/app/InterDialog.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/pages/WizardPage.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_BuildAndPaintPage(benchmark::State& state) {
    DeviceSearchOptions noNetwork; // painting only: the search gets no adapters
    noNetwork.adapters = [] { return std::vector<std::string>{}; };
    CSkarvelDlg window(false, noNetwork);
    window.show();
    window.StartHostNow();
    CInterDialog* host = window.Host();
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        host->ShowPage(page);
        QPixmap pix = host->grab();
        benchmark::DoNotOptimize(pix);
    }
}
BENCHMARK(BM_BuildAndPaintPage)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
