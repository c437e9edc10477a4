/*
 * Suspends a coroutine on a one-shot Qt timer and resumes it when the time is up, or at once
 * through wake(). The waiting handle is shared by both paths: whichever comes first takes it, so a
 * wait is resumed only once.
 */
#include "VntLib/Connection/SteadySleep.h"

#include <algorithm>
#include <utility>

namespace qor {

QCoro::Task<> SteadySleep::sleepFor(std::chrono::milliseconds duration) {
    Interruptible pause;
    co_await pause.wait(duration);
}

SteadySleep::Interruptible::Interruptible() {
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setSingleShot(true);
    QObject::connect(&_timer, &QTimer::timeout, [this] { _onTimeout(); });
}

SteadySleep::Interruptible::~Interruptible() { wake(); }

void SteadySleep::Interruptible::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
    owner._waiting = waiting;
    owner._end = std::chrono::steady_clock::now() + duration;
    owner._timer.start(std::max(duration, std::chrono::milliseconds(0)));
}

void SteadySleep::Interruptible::wake() {
    _timer.stop();
    if (const std::coroutine_handle<> waiting = std::exchange(_waiting, nullptr)) waiting.resume();
}

void SteadySleep::Interruptible::_onTimeout() {
    // A timer that fired early waits out the rest.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(_end - std::chrono::steady_clock::now());
    // The rest is rounded up, so 0.3 ms left starts a further 1 ms instead of ending early.
    if (remaining.count() > 0) {
        _timer.start(remaining);
        return;
    }
    // The handle is cleared before resuming, because the coroutine may start a new wait or destroy
    // this object meanwhile, as sleepFor() does with its own.
    if (const std::coroutine_handle<> waiting = std::exchange(_waiting, nullptr)) waiting.resume();
}

}  // namespace qor
