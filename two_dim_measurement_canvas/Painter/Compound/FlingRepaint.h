#pragma once

#include <functional>

class QObject;

namespace canvas {

// Background repaints after a fling of the canvas view: while the view glides out,
// the background is asked for a repaint every 33 ms, round(t / 33) times, with
// t = 1000 * ln(10 / v) / ln(1.35e-7) ms for the release speed v in pixels per
// second; exactly one repaint for a release at rest, none below 10 px/s.
class FlingRepaint {
public:
    static constexpr int kIntervalMs = 33;

    // The number of repaints for a release speed.
    static int repaintCount(double velocity);
    // Glide duration in milliseconds (not finite for a release at rest).
    static double durationMs(double velocity);
    // Starts the repaints; they stop early when owner is destroyed.
    static void start(QObject* owner, double velocity, std::function<void()> request);
};

}  // namespace canvas
