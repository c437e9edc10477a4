#pragma once

#include <QTimer>

#include "Model/IBatchTimer.h"

namespace canvas {

// IBatchTimer on a QTimer of the interface event loop.
class QtBatchTimer : public IBatchTimer {
public:
    void start(int intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
    QMetaObject::Connection _connection;
};

}  // namespace canvas
