/*
 * Passes lines to one parse worker and its results to a listener. make() has to succeed first: it
 * takes the worker that prepare() started, or else starts one, and listen() then attaches the
 * callbacks to it. Without a worker the forwarding calls do nothing and the queries answer false.
 */
#include "Page/Logger/ParseIsolateWrapper.h"

#include "Isolate/ParseIsolate.h"
#include "Isolate/ParseIsolateManager.h"

namespace app {

ParseIsolateWrapper::ParseIsolateWrapper() = default;

ParseIsolateWrapper::~ParseIsolateWrapper() { *_alive = false; }

QCoro::Task<bool> ParseIsolateWrapper::make() {
    // The flag is copied into the coroutine because the wrapper may be destroyed during either
    // wait; after a wait, members are touched only if it still reads true.
    const std::shared_ptr<bool> alive = _alive;
    std::unique_ptr<ParseIsolateManager> prepared = co_await _ahead.take();
    if (!*alive) co_return false;
    if (prepared) {
        _manager = std::move(prepared);
        co_return true;
    }
    std::unique_ptr<ParseIsolateManager> manager = co_await ParseIsolateManager::make();
    if (!*alive) co_return false;
    // A null result is stored too, so a failed start also drops the worker held before.
    _manager = std::move(manager);
    co_return _manager != nullptr;
}

void ParseIsolateWrapper::prepare() {
    _ahead.start([] { return ParseIsolateManager::make(); });
}

void ParseIsolateWrapper::parse(const QString& line) {
    if (_manager) _manager->invoke(line);
}

void ParseIsolateWrapper::endInsideLine() {
    if (_manager) _manager->invoke(ParseIsolate::kCutEndMarker);
}

bool ParseIsolateWrapper::endWasCut() const {
    return _manager && _manager->endWasCut();
}

void ParseIsolateWrapper::parse(LineBatchPtr lines) {
    if (_manager) _manager->invoke(std::move(lines));
}

void ParseIsolateWrapper::error() {
    if (_manager) _manager->error();
}

bool ParseIsolateWrapper::listen(std::function<void(Result&&)> onData, std::function<void()> onDone,
                                 std::function<void()> onError) {
    if (!_manager) return false;
    _manager->attach(std::move(onData), std::move(onDone), std::move(onError));
    return true;
}

void ParseIsolateWrapper::onBatchParsed(std::function<void()> onParsed) {
    if (_manager) _manager->onBatchParsed(std::move(onParsed));
}

void ParseIsolateWrapper::detach() {
    if (_manager) _manager->detach();
}

}  // namespace app
