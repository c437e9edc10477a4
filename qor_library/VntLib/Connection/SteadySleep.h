#pragma once

#include <chrono>

#include <QCoroTask>

namespace qor {

// A wait on the event loop that never ends early. Qt's default timers may
// fire up to 5 % before their time; this one uses precise timers and, should
// one still fire early, waits out the rest, measured on the steady clock.
class SteadySleep {
public:
    // Returns after at least `duration`; a duration of 0 or less still lets
    // the event loop run once.
    static QCoro::Task<> sleepFor(std::chrono::milliseconds duration);
};

}  // namespace qor
