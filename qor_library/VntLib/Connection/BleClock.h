#pragma once

#include <chrono>

#include <QCoroTask>

namespace qor {

// The time source of the Bluetooth LE link: every wait of the link (connect
// settle time, pairing poll, scan windows) goes through it, so that tests can
// run those waits on a virtual clock.
class BleClock {
public:
    virtual ~BleClock() = default;

    // Monotonic time since some fixed point.
    virtual std::chrono::milliseconds now() const = 0;

    // Resumes after the given time on the event loop.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;

    // The real clock (steady clock and event-loop timers); lives for the program.
    static BleClock& system();
};

}  // namespace qor
