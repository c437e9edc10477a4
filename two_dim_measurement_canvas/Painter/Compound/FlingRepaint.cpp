/*
 * Turns a release speed into a glide time, the time into a number of ticks, and runs that many
 * requests on a timer of its own.
 */
#include "Painter/Compound/FlingRepaint.h"

#include <cmath>
#include <memory>

#include <QTimer>

namespace canvas {

// Both logarithms are negative above 10 px/s: 1000 px/s gives about 291 ms, so repaintCount rounds
// 8.82 to 9.
double FlingRepaint::durationMs(double velocity) { return 1000.0 * std::log(10.0 / velocity) / std::log(1.35e-7); }

int FlingRepaint::repaintCount(double velocity) {
    const double t = durationMs(velocity);
    if (!std::isfinite(t)) return 1;
    const double n = std::round(t / kIntervalMs);
    return n > 0 ? static_cast<int>(std::min(n, 1e6)) : 0;
}

void FlingRepaint::start(QObject* owner, double velocity, std::function<void()> request) {
    const double t = durationMs(velocity);
    if (!std::isfinite(t)) {
        request();
        return;
    }
    const int n = repaintCount(velocity);
    if (n <= 0) return;
    auto* timer = new QTimer(owner);
    timer->setInterval(kIntervalMs);
    // The count is shared because the lambda's own captures are const.
    auto remaining = std::make_shared<int>(n);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, remaining, request = std::move(request)] {
        request();
        if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

}  // namespace canvas
