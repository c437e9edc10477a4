#pragma once

#include <chrono>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

namespace app {

// An awaitable pause; holds no state.
class FutureDelay {
public:
    QCoro::Task<> execute(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }
};

}  // namespace app
