/*
 * Opens, closes and writes to one TCP link and keeps the connect state and the listeners in step
 * with the socket wrapper. A failed attempt, a requested close and an end reported by the socket
 * all go through _disconnectNow().
 */
#include "VntLib/Connection/TcpConnector.h"

namespace qor {

TcpConnector::TcpConnector(ConnectingNotifier& connectingNotifier, quint16 port)
    : IAsyncConnector(connectingNotifier), _port(port) {}

TcpConnector::~TcpConnector() { *_alive = false; }

QCoro::Task<bool> TcpConnector::connect() {
    if (connectingNotifier().value()) _disconnectNow();

    // The connector may go (the program closes) while the attempt runs.
    const std::shared_ptr<bool> alive = _alive;
    const auto error = co_await _socketWrapper.connect(_hostname, _port, kConnectTimeout);
    // Checked before any member is used: once the flag is false the connector is gone, and only
    // this local copy of the pointer may be read.
    if (!*alive) co_return false;
    if (error) {
        _disconnectNow();
        co_return false;
    }
    // Neither an error nor a socket means the attempt was given up meanwhile, so the current state
    // is the answer.
    if (!_socketWrapper.hasSocket()) co_return connectingNotifier().value();

    _socketWrapper.onData = [this](const std::string& text) { receive(text); };
    _socketWrapper.onError = [this](const ConnectorError& e) { errorListeners.notify(e); };
    _socketWrapper.onDone = [this] { _disconnectNow(); };

    setConnectState(true);
    connectedListeners.notify();
    co_return connectingNotifier().value();
}

QCoro::Task<> TcpConnector::disconnect() {
    _disconnectNow();
    co_return;
}

void TcpConnector::_disconnectNow() {
    // The socket goes first, so a listener that calls send() while being notified gets false.
    _socketWrapper.disconnect();
    setConnectState(false);
    disconnectedListeners.notify();
}

bool TcpConnector::send(const std::string& line) {
    if (!_socketWrapper.hasSocket()) return false;
    if (!connectingNotifier().value()) return false;
    if (const auto error = _socketWrapper.write(line)) {
        errorListeners.notify(*error);
        return false;
    }
    sentListeners.notify(line);
    return true;
}

}  // namespace qor
