#include "VntLib/Connection/SteadySleep.h"

#include <QCoroTimer>
#include <QTimer>

namespace qor {

QCoro::Task<> SteadySleep::sleepFor(std::chrono::milliseconds duration) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + duration;
    bool first = true;
    for (;;) {
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0 && !first) co_return;
        first = false;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(std::max(remaining, std::chrono::milliseconds(0)));
        co_await qCoro(timer).waitForTimeout();
    }
}

}  // namespace qor
