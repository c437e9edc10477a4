#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QCoroTask>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <sys/socket.h>

#include "VntLib/Connection/SocketDescriptor.h"
#include "VntLib/Protocol/ConnectorError.h"

namespace qor {

// Holds the one TCP client socket of a connector. Received bytes become text
// with one character per byte (held as UTF-8); text is written as its UTF-8
// bytes. The callbacks are looked up at each event, so replacing one takes
// effect at once.
//
// Received bytes are handed on line by line (a line longer than kPieceBytes in
// pieces) for at most kReceiveSlice per turn of the event loop; what is left is handed on in a
// later turn, after the timers and input that wait. The socket holds at most
// kReadBufferBytes not yet handed on, so a sensor that sends faster than the
// program takes its lines is held back by TCP, never by the window.
class SocketWrapper {
public:
    static constexpr std::chrono::milliseconds kReceiveSlice{5};
    static constexpr qint64 kPieceBytes = 16 * 1024;
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

    SocketWrapper();
    ~SocketWrapper();
    SocketWrapper(const SocketWrapper&) = delete;
    SocketWrapper& operator=(const SocketWrapper&) = delete;

    // Opens a socket to host:port within the time-out. Gives the socket error
    // of a failed attempt (refused, unreachable, time-out, unknown name), or
    // none. When disconnect() runs during the attempt the wrapper holds no
    // socket afterwards and no error is given.
    QCoro::Task<std::optional<ConnectorError>> connect(const QString& host, quint16 port,
                                                       std::chrono::milliseconds timeout);

    // Writes the text; does nothing without a socket. Gives the error of a
    // failed write, or none.
    std::optional<ConnectorError> write(const std::string& text);

    // Closes the socket at once in both directions and forgets it.
    void disconnect();

    bool hasSocket() const { return !_socket.isNull(); }

    std::function<void(const std::string&)> onData = [](const std::string&) {};
    std::function<void(const ConnectorError&)> onError = [](const ConnectorError&) {};
    std::function<void()> onDone = [] {};

    // One character per byte: bytes below 128 stay as they are, the others
    // become the two-byte UTF-8 form of code points 128 to 255.
    static std::string latin1ToUtf8(const QByteArray& bytes);

    // The system's connect, which the attempts of our own call; tests put a stand-in
    // here to see how the attempt takes its answers.
    using ConnectCall = int (*)(int, const sockaddr*, socklen_t);
    static ConnectCall systemConnect;

private:
    void _bind(QTcpSocket* socket);
    // Hands on what the socket holds until this turn's slice is spent; the rest
    // follows in a later turn.
    void _deliver(QTcpSocket* socket);
    // One non-blocking attempt of our own to the IPv4 address: its descriptor, or
    // none with the failure.
    static SocketDescriptor _startAttempt(const QHostAddress& address, quint16 port,
                                          std::optional<ConnectorError>& failure);
    // Whether the attempt has ended, without waiting; a failed one sets the failure.
    static bool _attemptEnded(int descriptor, std::optional<ConnectorError>& failure);
    static void _dispose(QTcpSocket* socket);

    QPointer<QTcpSocket> _socket;
    QPointer<QTcpSocket> _pending;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _deliveryQueued = false;
};

}  // namespace qor
