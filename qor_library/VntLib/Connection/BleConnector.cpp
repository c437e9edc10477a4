/*
 * Brings a Bluetooth LE link up and down and sends text lines over it one at a time. Once
 * connect() has succeeded, send() and sendAndWait() append to _outbox, and a single _drain()
 * writes the lines in order and tells the sent or error listeners. Coroutines copy the shared
 * _alive flag and check it after waiting, because the connector may be destroyed while they are
 * suspended.
 */
#include "VntLib/Connection/BleConnector.h"

#include <cstdio>
#include <exception>
#include <functional>

#include "VntLib/Connection/BleQtCentralClient.h"
#include "VntLib/Controller/DetachedTask.h"

namespace qor {

namespace {
std::unique_ptr<BleCentralClient> orPlatformClient(std::unique_ptr<BleCentralClient> client) {
    if (client) return client;
    return std::make_unique<BleQtCentralClient>();
}

}  // namespace

// _wrapper refers to *_client, so _client must be declared before it in the class.
BleConnector::BleConnector(ConnectingNotifier& connectingNotifier, std::unique_ptr<BleCentralClient> client,
                           BleClock& clock)
    : IAsyncConnector(connectingNotifier), _client(orPlatformClient(std::move(client))), _clock(clock), _wrapper(*_client, clock) {}

BleConnector::~BleConnector() { *_alive = false; }

QCoro::Task<bool> BleConnector::connect() {
    const auto alive = _alive;
    _connectError.reset();
    if (connectingNotifier().value()) {
        co_await disconnect();
        if (!*alive) co_return false;
    }

    const auto error = co_await _wrapper.connect(_deviceId);
    if (!*alive) co_return false;
    if (error) {
        co_await disconnect();
        if (!*alive) co_return false;
        // Stored after the disconnect, so the disconnected listeners run before the error is set.
        _connectError = error;
        co_return false;
    }
    if (!_wrapper.connectedDeviceId()) co_return connectingNotifier().value();

    _wrapper.onReceived = [this](const std::string& text) { receive(text); };
    // The callback cannot await, so the disconnect runs as a detached task.
    _wrapper.onDisconnected = [this] { DetachedTask::start(disconnect()); };

    setConnectState(true);
    connectedListeners.notify();
    co_return connectingNotifier().value();
}

QCoro::Task<> BleConnector::disconnect() {
    const auto alive = _alive;
    // Lines not yet written are dropped with the link.
    for (auto& pending : _outbox) *pending.outcome = false;
    // The outcomes are set before the queue is cleared and before the first wait, which releases
    // every sendAndWait() whose line is still queued. A line already being written has left the
    // queue and gets its outcome from _drain().
    _outbox.clear();
    co_await _wrapper.disconnect();
    if (!*alive) co_return;
    setConnectState(false);
    disconnectedListeners.notify();
}

bool BleConnector::_canSend() {
    if (!_wrapper.connectedDeviceId()) return false;
    if (!connectingNotifier().value()) return false;
    if (_wrapper.packetSize() <= 0) {
        std::printf("mtu value is invalid\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

// True means the line was queued, not that it was written; a later failure reaches only the error
// listeners.
bool BleConnector::send(const std::string& line) {
    if (!_canSend()) return false;
    _outbox.push_back(PendingLine{line, std::make_shared<std::optional<bool>>()});
    if (!_writing) _startDrain();
    return true;
}

QCoro::Task<bool> BleConnector::sendAndWait(const std::string& line) {
    if (!_canSend()) co_return false;
    // The outcome is shared with the queue entry, so it can still be read after the entry is
    // removed. It stays empty until the line is written, fails or is dropped.
    auto outcome = std::make_shared<std::optional<bool>>();
    _outbox.push_back(PendingLine{line, outcome});
    if (!_writing) _startDrain();
    const auto alive = _alive;
    while (!outcome->has_value()) {
        co_await _clock.sleep(std::chrono::milliseconds(1));
        if (!*alive) co_return false;
    }
    co_return **outcome;
}

void BleConnector::_startDrain() {
    const auto alive = _alive;
    // A drain that failed drops the lines it had not written, each answered as not sent, so
    // later lines are written again.
    DetachedTask::start(_drain(), [this, alive] {
        if (!*alive) return;
        for (auto& pending : _outbox) *pending.outcome = false;
        _outbox.clear();
        _writing = false;
    });
}

QCoro::Task<> BleConnector::_drain() {
    const auto alive = _alive;
    // Set before the first wait, so lines sent during a write only join the queue and no second
    // drain starts.
    _writing = true;
    while (!_outbox.empty()) {
        // Moved out before the write, since disconnect() may clear _outbox while this coroutine
        // waits.
        PendingLine pending = std::move(_outbox.front());
        _outbox.pop_front();
        const auto error = co_await _wrapper.write(pending.line);
        if (!*alive) co_return;
        *pending.outcome = !error;
        // A failed write does not end the loop; the next queued line is still tried.
        if (error) {
            errorListeners.notify(*error);
        } else {
            sentListeners.notify(pending.line);
        }
    }
    _writing = false;
}

}  // namespace qor
