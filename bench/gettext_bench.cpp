// GetText lookups per second against the real English table, read every time vs cached.
//   build/release/bin/skarvel_bench_gettext --benchmark_repetitions=5
#include "core/lang/LanguageTables.h"

#include <benchmark/benchmark.h>

static void BM_GetText(benchmark::State& state) {
    LanguageTables tables;
    tables.SetCaching(state.range(0) != 0);
    if (!tables.WriteLanguageTable(0)) {
        state.SkipWithError("cannot write the English table");
        return;
    }
    const char* keys[] = {"about_01", "Next", "nvrpwd_04 ", "eula_14", "Summary_04", "Missing"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables.GetText(keys[i % 6], "default", "a", "b"));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "cached" : "uncached");
}
BENCHMARK(BM_GetText)->Arg(0)->Arg(1);
