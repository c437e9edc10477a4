#pragma once

#include <functional>

namespace canvas {

// The periodic timer behind a repaint scheduler; tests replace it by one they fire.
class IBatchTimer {
public:
    virtual ~IBatchTimer() = default;
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

}  // namespace canvas
