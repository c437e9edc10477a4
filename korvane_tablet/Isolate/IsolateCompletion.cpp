/*
 * Holds a one-time bool that coroutines read at once or await through a signal.
 */
#include "Isolate/IsolateCompletion.h"

#include <QCoroSignal>

namespace app {

void IsolateCompletion::complete(bool value) {
    if (_value) return;
    // Stored before the signal, because the waiters it resumes read the value.
    _value = value;
    emit completed();
}

QCoro::Task<std::optional<bool>> IsolateCompletion::wait(std::shared_ptr<IsolateCompletion> completion,
                                                         std::chrono::milliseconds bound) {
    // A completed value must skip the wait: the signal is not emitted again.
    if (!completion->_value) {
        co_await qCoro(completion.get(), &IsolateCompletion::completed, bound);
    }
    co_return completion->_value;
}

}  // namespace app
