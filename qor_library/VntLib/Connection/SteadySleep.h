#pragma once

#include <chrono>
#include <coroutine>

#include <QCoroTask>
#include <QTimer>

namespace qor {

// A wait on the event loop that never ends early. Qt's default timers may
// fire up to 5 % before their time; this one uses precise timers and, should
// one still fire early, waits out the rest, measured on the steady clock.
class SteadySleep {
public:
    // Returns after at least `duration`; a duration of 0 or less still lets
    // the event loop run once.
    static QCoro::Task<> sleepFor(std::chrono::milliseconds duration);

    // The same wait, owned by an object that may go away while a coroutine
    // waits on it: `wake` (or the destructor) ends the wait at once, so the
    // waiting coroutine can end even once the event loop has stopped. One wait
    // at a time.
    class Interruptible {
    public:
        Interruptible();
        ~Interruptible();
        Interruptible(const Interruptible&) = delete;
        Interruptible& operator=(const Interruptible&) = delete;

        struct Awaiter {
            Interruptible& owner;
            std::chrono::milliseconds duration;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiting);
            void await_resume() const noexcept {}
        };
        Awaiter wait(std::chrono::milliseconds duration) { return {*this, duration}; }
        void wake();

    private:
        void _onTimeout();

        QTimer _timer;
        std::chrono::steady_clock::time_point _end;
        std::coroutine_handle<> _waiting;
    };
};

}  // namespace qor
