/*
 * Runs a read worker on a thread of its own and turns its packets into calls to one listener.
 * make() waits for the worker's ack, invoke() starts the reading, and taken() answers each batch
 * used up so that more may come. Every way to stop the worker ends in release(), which also wakes
 * a waiting close(). The worker and the line stream end separately: after a read error the worker
 * is gone while the stream stays open until detach().
 */
#include "Isolate/ReadIsolateManager.h"

#include <QThread>

#include <cstdio>

#include "Isolate/ReadIsolate.h"

namespace app {

// The worker gets a copy of path before it is moved into _path, because _worker is declared before
// _path and members are initialized in that order.
ReadIsolateManager::ReadIsolateManager(engine::Messenger* token, QString path)
    : _thread(new QThread), _worker(new ReadIsolate(token, path)), _path(std::move(path)), _start(std::make_shared<IsolateCompletion>()) {
    _thread->setObjectName(QStringLiteral("ReadIsolate"));
    _worker->moveToThread(_thread);
    connect(_thread, &QThread::finished, _worker, &QObject::deleteLater);
    connect(this, &ReadIsolateManager::toBackground, _worker, &ReadIsolate::handlePacket, Qt::QueuedConnection);
    connect(_worker, &ReadIsolate::toMain, this, &ReadIsolateManager::handlePacket, Qt::QueuedConnection);
    _thread->start();
    QMetaObject::invokeMethod(_worker, &ReadIsolate::setUp, Qt::QueuedConnection);
}

QCoro::Task<std::unique_ptr<ReadIsolateManager>> ReadIsolateManager::make(engine::Messenger* token, QString path) {
    std::unique_ptr<ReadIsolateManager> manager(new ReadIsolateManager(token, std::move(path)));
    const std::optional<bool> started = co_await IsolateCompletion::wait(manager->_start, kStartBound);
    if (!started.value_or(false)) {
        std::printf("ReadIsolateManager: the read worker did not start\n");
        std::fflush(stdout);
        co_return std::unique_ptr<ReadIsolateManager>();
    }
    co_return std::move(manager);
}

// _alive is cleared first: release() completes _close, and a close() waiting on it must then leave
// without touching members.
ReadIsolateManager::~ReadIsolateManager() {
    *_alive = false;
    _streamOpen = false;
    release(false);
}

void ReadIsolateManager::invoke() {
    if (_thread) emit toBackground(IsolatePacket{Identifier::read, _path, std::nullopt});
}

// The worker starts with four batches allowed (kBatchesAhead). After four without a taken() it
// stops asking the host; one call here lets one more through.
void ReadIsolateManager::taken() {
    if (_thread) emit toBackground(IsolatePacket{Identifier::taken, {}, std::nullopt});
}

void ReadIsolateManager::attach(std::function<void(const LineBatchPtr&)> onData, std::function<void()> onDone,
                                std::function<void()> onError) {
    _onData = std::move(onData);
    _onDone = std::move(onDone);
    _onError = std::move(onError);
}

// onDone runs here, whether the stream ends by fin, by cancel or by a direct call. The flag is
// cleared first, so a detach() from inside onDone returns at once.
void ReadIsolateManager::detach() {
    if (!_streamOpen) return;
    _streamOpen = false;
    if (auto done = std::move(_onDone)) done();
    _onData = nullptr;
    _onError = nullptr;
}

QCoro::Task<> ReadIsolateManager::close() {
    if (!_thread) co_return;
    // Only the first call sends cancel; later ones wait on the same completion. A fin that arrives
    // first completes it too, through release().
    if (!_close) {
        _close = std::make_shared<IsolateCompletion>();
        emit toBackground(IsolatePacket{Identifier::cancel, {}, std::nullopt});
    }
    const auto alive = _alive;
    const auto answered = co_await IsolateCompletion::wait(_close, kCloseBound);
    if (!*alive) co_return;
    // No answer within kCloseBound (5000 ms): the worker is stopped without its echo.
    if (!answered) release(true);
}

void ReadIsolateManager::handlePacket(const IsolatePacket& packet) {
    switch (packet.identifier) {
    case Identifier::ack:
        if (_toBackground) return;
        _toBackground = true;
        _start->complete(true);
        return;
    case Identifier::res:
        if (_streamOpen && _onData) {
            if (const auto lines = packet.value.value<LineBatchPtr>()) _onData(lines);
        }
        return;
    case Identifier::error: {
        // The worker answers nothing more: it is let go; the stream stays open
        // until its listener detaches. The listener may end this manager.
        const auto alive = _alive;
        if (_streamOpen && _onError) _onError();
        // With false, onDone does not run for a failed reading unless the listener detaches.
        if (*alive) release(false);
        return;
    }
    case Identifier::cancel:
    case Identifier::fin:
        release(true);
        return;
    default:
        std::printf("ReadIsolateManager: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

// Later calls find no thread and return, so a release(true) after an error does not close the
// stream.
void ReadIsolateManager::release(bool closeStream) {
    if (!_thread) return;
    disconnect(_worker, nullptr, this, nullptr);
    _thread->quit();
    _thread->wait();
    delete _thread;
    _thread = nullptr;
    _worker = nullptr;
    // By now _thread is null, so isRunning() is false inside onDone; a waiting close() is
    // completed only after the listener was told.
    if (closeStream) detach();
    if (_close) _close->complete(true);
}

}  // namespace app
