#include "VntLib/Connection/SocketWrapper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

namespace qor {

namespace {
ConnectorError errorOf(const QAbstractSocket& socket) {
    return ConnectorError{static_cast<int>(socket.error()), socket.errorString().toStdString()};
}

// The error of a failed attempt of our own, in the terms the socket reports errors.
ConnectorError errorOfNative(int error) {
    switch (error) {
    case ECONNREFUSED:
        return {static_cast<int>(QAbstractSocket::ConnectionRefusedError), "Connection refused"};
    case ETIMEDOUT:
        return {static_cast<int>(QAbstractSocket::SocketTimeoutError), "Connection timed out"};
    case ENETUNREACH:
        return {static_cast<int>(QAbstractSocket::NetworkError), "Network unreachable"};
    case EHOSTUNREACH:
        return {static_cast<int>(QAbstractSocket::NetworkError), "Host unreachable"};
    case EACCES:
    case EPERM:
        return {static_cast<int>(QAbstractSocket::SocketAccessError), "Permission denied"};
    default:
        return {static_cast<int>(QAbstractSocket::UnknownSocketError), std::strerror(error)};
    }
}
}  // namespace

SocketWrapper::ConnectCall SocketWrapper::systemConnect = ::connect;

SocketWrapper::SocketWrapper() = default;

SocketWrapper::~SocketWrapper() {
    *_alive = false;
    _dispose(_socket.data());
    _dispose(_pending.data());
}

std::string SocketWrapper::latin1ToUtf8(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    // Sensor replies are ASCII: find the first byte above 127 eight bytes at a
    // time; up to it the text is the bytes themselves.
    std::size_t ascii = 0;
    for (; ascii + 8 <= size; ascii += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + ascii, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    while (ascii < size && data[ascii] < 0x80) ++ascii;
    std::string text;
    if (ascii == size) {
        text.assign(bytes.constData(), size);
        return text;
    }
    text.reserve(size + (size - ascii));
    text.assign(bytes.constData(), ascii);
    for (std::size_t i = ascii; i < size; ++i) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
        } else {
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

void SocketWrapper::_dispose(QTcpSocket* socket) {
    if (!socket) return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->abort();
    socket->deleteLater();
}

QCoro::Task<std::optional<ConnectorError>> SocketWrapper::connect(const QString& host, quint16 port,
                                                                  std::chrono::milliseconds timeout) {
    // A previous attempt that is still running is given up.
    _dispose(_pending.data());
    auto* socket = new QTcpSocket();
    _pending = socket;
    const QPointer<QTcpSocket> guard(socket);
    const std::shared_ptr<bool> alive = _alive;

    // An IPv4 address (all the address field takes) is connected to by one attempt
    // of our own: the socket's own connectToHost tries every address of a host twice,
    // so one attempt asked for would reach the sensor twice. Anything else (a host
    // name) is left to the socket.
    QHostAddress address;
    std::optional<ConnectorError> failure;
    SocketDescriptor native;
    if (address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol) {
        native = _startAttempt(address, port, failure);
    } else {
        socket->connectToHost(host, port);
    }

    // The attempt is watched by short timed polls, so that a socket taken away
    // meanwhile (disconnect(), a newer attempt) is never touched again. An
    // attempt of our own is first looked at after one poll: it always ends in a
    // later turn of the event loop, as the socket's own attempts do.
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    for (bool first = true; !failure; first = false) {
        if (!*alive || !guard || _pending != guard) co_return std::nullopt;
        if (!native.isOpen()) {
            const auto state = socket->state();
            if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState) break;
        } else if (!first && _attemptEnded(native.get(), failure)) {
            if (failure) break;
            // The socket owns the descriptor from here on.
            const int connected = native.release();
            if (!socket->setSocketDescriptor(connected, QAbstractSocket::ConnectedState)) {
                ::close(connected);
                failure = errorOf(*socket);
            }
            break;
        }
        if (clock.elapsed() >= timeout.count()) {
            timedOut = true;
            break;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    native.reset();
    _pending = nullptr;
    if (failure || socket->state() != QAbstractSocket::ConnectedState) {
        ConnectorError error = failure ? *failure : errorOf(*socket);
        if (timedOut) error = ConnectorError{static_cast<int>(QAbstractSocket::SocketTimeoutError), "Connection timed out"};
        _dispose(socket);
        co_return error;
    }
    _dispose(_socket.data());
    _socket = socket;
    _bind(socket);
    co_return std::nullopt;
}

SocketDescriptor SocketWrapper::_startAttempt(const QHostAddress& address, quint16 port,
                                              std::optional<ConnectorError>& failure) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    SocketDescriptor descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!descriptor.isOpen()) {
        failure = errorOfNative(errno);
        return {};
    }
    // A connect interrupted by a signal goes on in the background, as one in progress does.
    if (systemConnect(descriptor.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        failure = errorOfNative(errno);
        return {};
    }
    return descriptor;
}

bool SocketWrapper::_attemptEnded(int descriptor, std::optional<ConnectorError>& failure) {
    pollfd ready{descriptor, POLLOUT, 0};
    // Nothing yet, or a poll interrupted by a signal: looked at again at the next poll.
    if (::poll(&ready, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) failure = errorOfNative(error);
    return true;
}

void SocketWrapper::_bind(QTcpSocket* socket) {
    // A continuation queued for an earlier socket went with it.
    _deliveryQueued = false;
    socket->setReadBufferSize(kReadBufferBytes);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { _deliver(socket); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [this, socket](QAbstractSocket::SocketError) { onError(errorOf(*socket)); });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
        // Whatever arrived with the close is delivered before the end.
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty()) onData(latin1ToUtf8(bytes));
        if (_socket == socket) onDone();
    });
}

void SocketWrapper::_deliver(QTcpSocket* socket) {
    const QPointer<QTcpSocket> guard(socket);
    const std::shared_ptr<bool> alive = _alive;
    QElapsedTimer clock;
    clock.start();
    while (socket->bytesAvailable() > 0) {
        if (clock.elapsed() >= kReceiveSlice.count()) {
            if (!_deliveryQueued) {
                _deliveryQueued = true;
                QTimer::singleShot(0, socket, [this, guard, alive] {
                    if (!*alive) return;
                    _deliveryQueued = false;
                    if (guard && _socket == guard) _deliver(guard);
                });
            }
            return;
        }
        // One line at a time (a longer one in pieces), so that the slice is
        // looked at after each line the protocol has handled.
        const QByteArray piece = socket->readLine(kPieceBytes + 1);
        if (piece.isEmpty()) return;
        onData(latin1ToUtf8(piece));
        // A piece may end the link (or the wrapper) while it is handled.
        if (!*alive || !guard || _socket != guard) return;
    }
}

std::optional<ConnectorError> SocketWrapper::write(const std::string& text) {
    if (!_socket) return std::nullopt;
    const auto written = _socket->write(text.data(), static_cast<qint64>(text.size()));
    if (written != static_cast<qint64>(text.size())) return errorOf(*_socket);
    return std::nullopt;
}

void SocketWrapper::disconnect() {
    _dispose(_pending.data());
    _pending = nullptr;
    QTcpSocket* socket = _socket.data();
    _socket = nullptr;
    _dispose(socket);
}

}  // namespace qor
