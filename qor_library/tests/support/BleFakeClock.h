#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "VntLib/Connection/BleClock.h"

namespace qor {

// A virtual clock for the Bluetooth LE link. Sleeping coroutines and scheduled
// actions wait in a queue; run() advances the time from one deadline to the
// next (in order of deadline, then of registration), so a 30-second wait takes
// no real time.
class BleFakeClock final : public BleClock {
public:
    std::chrono::milliseconds now() const override { return _now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    // Runs the action when the virtual time reaches the given time.
    void at(std::chrono::milliseconds time, std::function<void()> action);

    // Wakes the earliest waiter; false when nobody waits.
    bool step();
    bool hasWaiters() const { return !_waiters.empty(); }

    // Drives the task to its end on virtual time; fails the test when it can
    // never end.
    template <class T>
    T run(QCoro::Task<T> task) {
        std::optional<T> result;
        bool done = false;
        auto driver = [](QCoro::Task<T> t, std::optional<T>& r, bool& d) -> QCoro::Task<> {
            r.emplace(co_await std::move(t));
            d = true;
        }(std::move(task), result, done);
        _drive(done);
        if (!result) return T{};
        return std::move(*result);
    }
    void run(QCoro::Task<> task);

private:
    struct Waiter {
        std::chrono::milliseconds deadline;
        std::uint64_t order;
        std::coroutine_handle<> handle;
        std::function<void()> action;
    };
    struct Awaiter {
        BleFakeClock& clock;
        std::chrono::milliseconds deadline;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            clock._waiters.push_back(Waiter{deadline, clock._order++, handle, {}});
        }
        void await_resume() const noexcept {}
    };

    void _drive(const bool& done);

    std::chrono::milliseconds _now{0};
    std::uint64_t _order = 0;
    std::vector<Waiter> _waiters;
};

}  // namespace qor
