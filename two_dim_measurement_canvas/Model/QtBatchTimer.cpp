/*
 * Runs one callback periodically on a precise QTimer; a restart drops the earlier callback first,
 * so no timeout runs both.
 */
#include "Model/QtBatchTimer.h"

namespace canvas {

void QtBatchTimer::start(int intervalMs, std::function<void()> tick) {
    QObject::disconnect(_connection);
    _connection = QObject::connect(&_timer, &QTimer::timeout, std::move(tick));
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.start(intervalMs);
}

void QtBatchTimer::stop() {
    _timer.stop();
    QObject::disconnect(_connection);
}

}  // namespace canvas
