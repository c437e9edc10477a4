#pragma once

#include <functional>

#include "Model/IBatchTimer.h"

namespace canvas::test {

// A batch timer the test fires by hand.
class ManualBatchTimer : public IBatchTimer {
public:
    void start(int intervalMs, std::function<void()> tick) override {
        interval = intervalMs;
        _tick = std::move(tick);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // One tick, as the real timer would give it while running.
    void fire() {
        if (active && _tick) _tick();
    }

    int interval = 0;
    bool active = false;

private:
    std::function<void()> _tick;
};

}  // namespace canvas::test
