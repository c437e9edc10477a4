/*
 * Couples callers on one thread with a WriteIsolate on another through queued signals. invoke()
 * and dropWrites() append an entry to a deque, emit a packet and wait; handlePacket() completes
 * the oldest entry of the matching deque, so packets need no request number. make() hands out a
 * manager only after the worker's `ack`, and close() ends the worker with a `fin` exchange. Both
 * close() and the destructor go through stopWorker() and failPending(), so that no caller is left
 * waiting.
 */
#include "Isolate/WriteIsolateManager.h"

#include <QThread>

#include <cstdio>

#include "Isolate/WriteIsolate.h"

namespace app {

WriteIsolateManager::WriteIsolateManager(engine::Messenger* token)
    : _thread(new QThread), _worker(new WriteIsolate(token)), _start(std::make_shared<IsolateCompletion>()) {
    _thread->setObjectName(QStringLiteral("WriteIsolate"));
    // The worker is made without a parent, since Qt does not move an object that has one; the
    // `finished` connection deletes it instead.
    _worker->moveToThread(_thread);
    connect(_thread, &QThread::finished, _worker, &QObject::deleteLater);
    connect(this, &WriteIsolateManager::toBackground, _worker, &WriteIsolate::handlePacket, Qt::QueuedConnection);
    connect(_worker, &WriteIsolate::toMain, this, &WriteIsolateManager::handlePacket, Qt::QueuedConnection);
    _thread->start();
    // Queued, so that it runs on the worker's thread, with the connections above already in place
    // for the `ack`.
    QMetaObject::invokeMethod(_worker, &WriteIsolate::setUp, Qt::QueuedConnection);
}

QCoro::Task<std::unique_ptr<WriteIsolateManager>> WriteIsolateManager::make(engine::Messenger* token) {
    std::unique_ptr<WriteIsolateManager> manager(new WriteIsolateManager(token));
    const std::optional<bool> started = co_await IsolateCompletion::wait(manager->_start, kStartBound);
    // On this way out the local manager is destroyed, and its destructor stops the thread.
    if (!started.value_or(false)) {
        std::printf("WriteIsolateManager: the write worker did not start\n");
        std::fflush(stdout);
        co_return std::unique_ptr<WriteIsolateManager>();
    }
    co_return std::move(manager);
}

// The flag goes down first: a close() still waiting reads it through its own copy of the pointer
// and returns without touching the destroyed object.
WriteIsolateManager::~WriteIsolateManager() {
    *_alive = false;
    stopWorker(true);
    failPending();
    if (_close) _close->complete(true);
}

QCoro::Task<bool> WriteIsolateManager::invoke(QString path, QString text) {
    // A write sent after `fin` could reach a worker that has closed and ignores packets.
    if (!_thread || _finSent) co_return false;
    auto pending = std::make_shared<IsolateCompletion>();
    _pendingWrites.push_back(pending);
    emit toBackground(IsolatePacket{Identifier::write, path, std::move(text)});
    // Only the local completion is used from here on, so the manager may be destroyed during the
    // wait.
    co_return (co_await IsolateCompletion::wait(pending)).value_or(false);
}

QCoro::Task<qint64> WriteIsolateManager::dropWrites(QString path) {
    if (!_thread || _finSent) co_return -1;
    // Copies of a PendingDrop share both pointers, so the count handlePacket() stores through the
    // queued copy can be read here.
    PendingDrop pending;
    _pendingDrops.push_back(pending);
    emit toBackground(IsolatePacket{Identifier::cancel, path, std::nullopt});
    const std::optional<bool> answered = co_await IsolateCompletion::wait(pending.answered);
    co_return answered.value_or(false) ? *pending.dropped : -1;
}

QCoro::Task<> WriteIsolateManager::close() {
    if (!_thread) co_return;
    // Later callers wait on the same completion, so `fin` is sent once.
    if (!_close) {
        _close = std::make_shared<IsolateCompletion>();
        _finSent = true;
        emit toBackground(IsolatePacket{Identifier::fin, {}, std::nullopt});
    }
    const auto alive = _alive;
    co_await IsolateCompletion::wait(_close);
    if (!*alive) co_return;
    stopWorker(true);
    failPending();
}

void WriteIsolateManager::handlePacket(const IsolatePacket& packet) {
    switch (packet.identifier) {
    case Identifier::ack:
        if (_toBackground) {
            std::printf("WriteIsolateManager: a second ack was ignored\n");
            std::fflush(stdout);
            return;
        }
        _toBackground = true;
        _start->complete(true);
        return;
    case Identifier::res:
    case Identifier::error:
        if (_pendingWrites.empty()) return;
        {
            const auto pending = _pendingWrites.front();
            // Taken out before it is completed, so that code resumed by the completion finds the
            // queue in step with the answers.
            _pendingWrites.pop_front();
            pending->complete(packet.identifier == Identifier::res && packet.value.toBool());
        }
        return;
    case Identifier::cancel:
        if (_pendingDrops.empty()) return;
        {
            const PendingDrop pending = _pendingDrops.front();
            _pendingDrops.pop_front();
            bool ok = false;
            const qint64 dropped = packet.value.toLongLong(&ok);
            *pending.dropped = ok ? dropped : -1;
            pending.answered->complete(true);
        }
        return;
    case Identifier::fin:
        if (_close) _close->complete(true);
        return;
    default:
        std::printf("WriteIsolateManager: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

void WriteIsolateManager::stopWorker(bool waitForThread) {
    if (!_thread) return;
    // Must come before quit(), because the worker is deleted as its thread finishes.
    disconnect(_worker, nullptr, this, nullptr);
    _thread->quit();
    // A QThread must not be destroyed while it runs, so the delete below relies on this wait.
    if (waitForThread) _thread->wait();
    delete _thread;
    _thread = nullptr;
    _worker = nullptr;  // deleted on its own thread when that thread finished
}

void WriteIsolateManager::failPending() {
    // Moved out first, since a completion may resume code that reaches these deques. An answer
    // that still arrives later finds them empty and is ignored.
    auto pending = std::move(_pendingWrites);
    _pendingWrites.clear();
    for (const auto& completion : pending) completion->complete(false);
    auto drops = std::move(_pendingDrops);
    _pendingDrops.clear();
    for (const auto& drop : drops) drop.answered->complete(false);
}

}  // namespace app
