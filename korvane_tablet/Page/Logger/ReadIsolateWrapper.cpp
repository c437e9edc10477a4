/*
 * Keeps one read worker and forwards the load's calls to it. make() binds the worker to a file,
 * taking the one from prepare() if there is one; listen(), asyncRead() and taken() then act on it
 * until close() ends it. Without a worker these calls do nothing.
 */
#include "Page/Logger/ReadIsolateWrapper.h"

#include "Isolate/ReadIsolateManager.h"

namespace app {

ReadIsolateWrapper::ReadIsolateWrapper(engine::Messenger* token) : _token(token) {}

ReadIsolateWrapper::~ReadIsolateWrapper() { *_alive = false; }

QCoro::Task<bool> ReadIsolateWrapper::make(QString path) {
    const std::shared_ptr<bool> alive = _alive;
    std::unique_ptr<ReadIsolateManager> prepared = co_await _ahead.take();
    if (!*alive) co_return false;
    if (prepared) {
        _manager = std::move(prepared);
        // The prepared worker was started with an empty path, so it needs the real one before
        // asyncRead() is called.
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
    _ahead.start([token = _token] { return ReadIsolateManager::make(token, QString()); });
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
    // Moved out before the wait: hasManager() is false at once, a second close() returns
    // immediately, and the manager lives until its handshake ends.
    std::unique_ptr<ReadIsolateManager> manager = std::move(_manager);
    co_await manager->close();
}

}  // namespace app
