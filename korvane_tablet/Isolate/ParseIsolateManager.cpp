/*
 * Runs a parse worker on a thread of its own and passes packets both ways over queued connections,
 * so that each side handles them on its own thread. A manager comes from make(), which waits for
 * the worker's ack; then a listener is attached and lines go out through invoke(). _streamOpen
 * gates what comes back: an error, fin or detach() clears it, and handlePacket() drops what
 * follows. _alive is shared with handlers in progress, which learn from it whether a callback
 * destroyed the manager.
 */
#include "Isolate/ParseIsolateManager.h"

#include <QThread>

#include <cstdio>

#include "Isolate/ParseIsolate.h"

namespace app {

// The connections are made before setUp is queued, so its ack finds a receiver. The worker has no
// parent, as moveToThread requires, and deleteLater on finished destroys it on its own thread.
ParseIsolateManager::ParseIsolateManager()
    : _thread(new QThread), _worker(new ParseIsolate), _start(std::make_shared<IsolateCompletion>()) {
    _thread->setObjectName(QStringLiteral("ParseIsolate"));
    _worker->moveToThread(_thread);
    connect(_thread, &QThread::finished, _worker, &QObject::deleteLater);
    connect(this, &ParseIsolateManager::toBackground, _worker, &ParseIsolate::handlePacket, Qt::QueuedConnection);
    connect(_worker, &ParseIsolate::toMain, this, &ParseIsolateManager::handlePacket, Qt::QueuedConnection);
    _thread->start();
    QMetaObject::invokeMethod(_worker, &ParseIsolate::setUp, Qt::QueuedConnection);
}

// Without an ack within kStartBound (5000 ms) the caller gets a null pointer, and the local
// manager's destructor stops the thread already started.
QCoro::Task<std::unique_ptr<ParseIsolateManager>> ParseIsolateManager::make() {
    std::unique_ptr<ParseIsolateManager> manager(new ParseIsolateManager);
    const std::optional<bool> started = co_await IsolateCompletion::wait(manager->_start, kStartBound);
    if (!started.value_or(false)) {
        std::printf("ParseIsolateManager: the parse worker did not start\n");
        std::fflush(stdout);
        co_return std::unique_ptr<ParseIsolateManager>();
    }
    co_return std::move(manager);
}

ParseIsolateManager::~ParseIsolateManager() {
    *_alive = false;
    stopWorker();
}

// Lines sent before the ack or after the worker was stopped are dropped without notice.
void ParseIsolateManager::invoke(const QString& line) {
    if (_thread && _acknowledged) emit toBackground(ParseIsolatePacket{ParseIdentifier::parse, line});
}

void ParseIsolateManager::invoke(LineBatchPtr lines) {
    if (_thread && _acknowledged) emit toBackground(ParseIsolatePacket{ParseIdentifier::parse, std::move(lines)});
}

void ParseIsolateManager::error() {
    if (!_streamOpen) return;
    fail();
}

// The callbacks are emptied before onError runs, so a second error() does nothing, and no member
// is touched afterwards. The worker's thread goes on: its later fin is dropped too, which leaves
// stopping it to the destructor.
void ParseIsolateManager::fail() {
    _streamOpen = false;
    auto onError = std::move(_onError);
    _onData = nullptr;
    _onDone = nullptr;
    if (onError) onError();
}

void ParseIsolateManager::attach(std::function<void(Result&&)> onData, std::function<void()> onDone,
                                 std::function<void()> onError) {
    _onData = std::move(onData);
    _onDone = std::move(onDone);
    _onError = std::move(onError);
}

void ParseIsolateManager::onBatchParsed(std::function<void()> onParsed) {
    _onParsed = std::move(onParsed);
}

void ParseIsolateManager::detach() {
    _streamOpen = false;
    _onParsed = nullptr;
    _onData = nullptr;
    _onDone = nullptr;
    _onError = nullptr;
}

void ParseIsolateManager::handlePacket(const ParseIsolatePacket& packet) {
    if (!_streamOpen) return;
    switch (packet.identifier) {
    case ParseIdentifier::ack:
        _acknowledged = true;
        _start->complete(true);
        return;
    case ParseIdentifier::res:
        // The worker let go of the results when it sent them: they are moved on.
        // A listener may close the stream or end this manager on any result.
        if (const auto* results = std::get_if<ParseIsolatePacket::Results>(&packet.payload); results && *results) {
            // Local copies, since onData may call detach(), which empties _onData, or destroy this
            // object. With three results and a detach() during the first, the other two are
            // skipped.
            const auto alive = _alive;
            const auto onData = _onData;
            for (Result& result : **results) {
                if (!*alive || !_streamOpen || !onData) return;
                onData(std::move(result));
            }
        }
        return;
    case ParseIdentifier::parsed:
        if (_onParsed) {
            const auto onParsed = _onParsed;
            onParsed();
        }
        return;
    case ParseIdentifier::error:
        fail();
        return;
    case ParseIdentifier::cut:
        _endWasCut = true;
        return;
    case ParseIdentifier::fin: {
        _streamOpen = false;
        auto onDone = std::move(_onDone);
        _onData = nullptr;
        _onError = nullptr;
        // isRunning() is still true inside onDone. If onDone destroys the manager, the destructor
        // has already stopped the worker.
        const auto alive = _alive;
        if (onDone) onDone();
        if (*alive) stopWorker();
        return;
    }
    default:
        std::printf("ParseIsolateManager: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

void ParseIsolateManager::stopWorker() {
    if (!_thread) return;
    disconnect(_worker, nullptr, this, nullptr);
    // wait() blocks the calling thread until the worker's event loop has ended; a QThread must not
    // be deleted while it runs.
    _thread->quit();
    _thread->wait();
    delete _thread;
    _thread = nullptr;
    _worker = nullptr;
}

}  // namespace app
