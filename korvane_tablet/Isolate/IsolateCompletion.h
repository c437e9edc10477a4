#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

#include <QCoroTask>

namespace app {

// A one-shot bool result that a coroutine can await. Shared between the side that
// completes it and the coroutines that wait for it, so a waiter never outlives it.
class IsolateCompletion : public QObject {
    Q_OBJECT
public:
    // Stores the value and wakes the waiters; later calls change nothing.
    void complete(bool value);
    const std::optional<bool>& value() const { return _value; }

    // The value, once completed; none when `bound` passed first (a negative bound waits
    // without end).
    static QCoro::Task<std::optional<bool>> wait(std::shared_ptr<IsolateCompletion> completion,
                                                 std::chrono::milliseconds bound = std::chrono::milliseconds(-1));

signals:
    void completed();

private:
    std::optional<bool> _value;
};

}  // namespace app
