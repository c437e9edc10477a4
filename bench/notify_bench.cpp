// Cost of one notification through the shared listener mechanism.
#include <benchmark/benchmark.h>

#include <vector>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"

static void BM_SignalNotify(benchmark::State& state) {
    qor::Signal<int> signal;
    std::vector<qor::Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) subs.push_back(signal.listen([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        signal.notify(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalNotify)->Arg(1)->Arg(10);

// The value given and the stored one are hidden from the optimizer, so each
// round really loads, compares and returns (otherwise the loop folds into one
// compare of two constants).
static void BM_ObservableSetUnchanged(benchmark::State& state) {
    qor::ObservableValue<int> value(1);
    auto sub = value.listen([] {});
    int given = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(given);
        benchmark::DoNotOptimize(value.set(given));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ObservableSetUnchanged);

// An unchanged set of a scan-sized value: the copy handed in and the element
// compare are the real cost of compare-before-store.
static void BM_ObservableSetUnchangedScan(benchmark::State& state) {
    const std::vector<int> scan(2880, 1234);
    qor::ObservableValue<std::vector<int>> value(scan);
    auto sub = value.listen([] {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(value.set(scan));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ObservableSetUnchangedScan);
