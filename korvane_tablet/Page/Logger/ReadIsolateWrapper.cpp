#include "Page/Logger/ReadIsolateWrapper.h"

#include "Isolate/ReadIsolateManager.h"
#include "Page/Main/UnhandledError.h"

namespace app {

ReadIsolateWrapper::ReadIsolateWrapper(engine::Messenger* token) : _token(token) {}

ReadIsolateWrapper::~ReadIsolateWrapper() { *_alive = false; }

QCoro::Task<bool> ReadIsolateWrapper::make(QString path) {
    const std::shared_ptr<bool> alive = _alive;
    if (const std::shared_ptr<IsolateCompletion> starting = _preparing) {
        co_await IsolateCompletion::wait(starting);
        if (!*alive) co_return false;
    }
    if (_prepared) {
        _manager = std::move(_prepared);
        _manager->setPath(std::move(path));
        co_return true;
    }
    std::unique_ptr<ReadIsolateManager> manager = co_await ReadIsolateManager::make(_token, std::move(path));
    if (!*alive) {
        // Nobody takes the worker: it is closed as its holder would close it.
        if (manager) co_await manager->close();
        co_return false;
    }
    _manager = std::move(manager);
    co_return _manager != nullptr;
}

void ReadIsolateWrapper::prepare() {
    if (_prepared || _preparing) return;
    _preparing = std::make_shared<IsolateCompletion>();
    UnhandledError::over(nullptr).start(_prepareWorker(_preparing));
}

QCoro::Task<> ReadIsolateWrapper::_prepareWorker(std::shared_ptr<IsolateCompletion> started) {
    const std::shared_ptr<bool> alive = _alive;
    std::unique_ptr<ReadIsolateManager> manager = co_await ReadIsolateManager::make(_token, QString());
    if (*alive && _preparing == started) {
        _prepared = std::move(manager);
        _preparing = nullptr;
    }
    // A make() waiting for it goes on, and takes it. A worker whose holder went has read
    // nothing: it ends with its manager here, and the host's reading is left alone.
    started->complete(*alive && _prepared != nullptr);
}

void ReadIsolateWrapper::asyncRead() {
    if (_manager) _manager->invoke();
}

void ReadIsolateWrapper::taken() {
    if (_manager) _manager->taken();
}

void ReadIsolateWrapper::listen(std::function<void(const LineBatchPtr&)> onData, std::function<void()> onDone,
                                std::function<void()> onError) {
    if (_manager) _manager->attach(std::move(onData), std::move(onDone), std::move(onError));
}

void ReadIsolateWrapper::detach() {
    if (_manager) _manager->detach();
}

QCoro::Task<> ReadIsolateWrapper::close() {
    if (!_manager) co_return;
    std::unique_ptr<ReadIsolateManager> manager = std::move(_manager);
    co_await manager->close();
}

}  // namespace app
