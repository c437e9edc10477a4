/*
 * Implements the link's clock on steady_clock, so changes to the system time do not disturb
 * measured waits.
 */
#include "VntLib/Connection/BleClock.h"

#include "VntLib/Connection/SteadySleep.h"

namespace qor {

namespace {

class SystemBleClock final : public BleClock {
public:
    std::chrono::milliseconds now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override { co_await SteadySleep::sleepFor(duration); }
};

}  // namespace

BleClock& BleClock::system() {
    // Built on the first call and shared by later callers; it holds no state.
    static SystemBleClock clock;
    return clock;
}

}  // namespace qor
