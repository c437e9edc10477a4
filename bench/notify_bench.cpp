// Cost of one notification through the shared listener mechanism.
#include <benchmark/benchmark.h>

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

static void BM_ObservableSetUnchanged(benchmark::State& state) {
    qor::ObservableValue<int> value(1);
    auto sub = value.listen([] {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(value.set(1));
    }
}
BENCHMARK(BM_ObservableSetUnchanged);
