#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

#include "Isolate/IsolateCompletion.h"
#include "Page/Main/UnhandledError.h"

namespace app {

// A worker started ahead of the load that takes it: its thread starts while the load
// does not know its file yet. `Manager` need only be complete where the members are used.
template <class Manager>
class WorkerAhead {
public:
    using Make = std::function<QCoro::Task<std::unique_ptr<Manager>>()>;

    WorkerAhead() = default;
    WorkerAhead(const WorkerAhead&) = delete;
    WorkerAhead& operator=(const WorkerAhead&) = delete;
    ~WorkerAhead() { *_alive = false; }

    // Starts a worker through `make`; nothing when one is ready or starting.
    void start(Make make) {
        if (_ready || _starting) return;
        _starting = std::make_shared<IsolateCompletion>();
        UnhandledError::over(nullptr).start(_startWorker(std::move(make), _starting));
    }

    // The worker started ahead, waited for while it starts; null when none was started,
    // it did not start, or this went meanwhile.
    QCoro::Task<std::unique_ptr<Manager>> take() {
        const std::shared_ptr<bool> alive = _alive;
        if (const std::shared_ptr<IsolateCompletion> starting = _starting) {
            co_await IsolateCompletion::wait(starting);
            if (!*alive) co_return std::unique_ptr<Manager>();
        }
        co_return std::move(_ready);
    }

    // A worker has started and waits to be taken.
    bool ready() const { return _ready != nullptr; }

private:
    QCoro::Task<> _startWorker(Make make, std::shared_ptr<IsolateCompletion> started) {
        const std::shared_ptr<bool> alive = _alive;
        std::unique_ptr<Manager> manager = co_await make();
        // A worker whose holder went ends here, with its manager, having read nothing.
        if (*alive) {
            _ready = std::move(manager);
            _starting = nullptr;
        }
        // A take() waiting for it goes on.
        started->complete(*alive && _ready != nullptr);
    }

    std::unique_ptr<Manager> _ready;
    std::shared_ptr<IsolateCompletion> _starting;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
