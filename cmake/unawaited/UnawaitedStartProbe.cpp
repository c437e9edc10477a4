// Compiled by build_RefusesUnawaitedStarts with the flags of the program's libraries: with
// KO_PROBE_DROPPED or KO_PROBE_PARKED the start below is never awaited and the compiler must
// refuse it; without either, every start is awaited and it must be accepted.
#include <QCoro/QCoroTask>

namespace {

QCoro::Task<> save() { co_return; }
QCoro::Task<int> count() { co_return 1; }

QCoro::Task<int> operation() {
#if defined(KO_PROBE_DROPPED)
    save();
#elif defined(KO_PROBE_PARKED)
    auto parked = count();
#endif
    co_await save();
    co_return co_await count();
}

}  // namespace

QCoro::Task<int> probeEntry() { return operation(); }
