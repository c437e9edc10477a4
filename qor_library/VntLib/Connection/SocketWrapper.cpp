#include "VntLib/Connection/SocketWrapper.h"

#include <cstdint>
#include <cstring>

#include <QCoroTimer>
#include <QElapsedTimer>

namespace qor {

namespace {
ConnectorError errorOf(const QAbstractSocket& socket) {
    return ConnectorError{static_cast<int>(socket.error()), socket.errorString().toStdString()};
}
}  // namespace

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

    socket->connectToHost(host, port);

    // The attempt is watched by short timed polls, so that a socket taken away
    // meanwhile (disconnect(), a newer attempt) is never touched again.
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    for (;;) {
        if (!*alive || !guard || _pending != guard) co_return std::nullopt;
        const auto state = socket->state();
        if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState) break;
        if (clock.elapsed() >= timeout.count()) {
            timedOut = true;
            break;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    _pending = nullptr;
    if (socket->state() != QAbstractSocket::ConnectedState) {
        ConnectorError error = errorOf(*socket);
        if (timedOut) error = ConnectorError{static_cast<int>(QAbstractSocket::SocketTimeoutError), "Connection timed out"};
        _dispose(socket);
        co_return error;
    }
    _dispose(_socket.data());
    _socket = socket;
    _bind(socket);
    co_return std::nullopt;
}

void SocketWrapper::_bind(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty()) onData(latin1ToUtf8(bytes));
    });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [this, socket](QAbstractSocket::SocketError) { onError(errorOf(*socket)); });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
        // Whatever arrived with the close is delivered before the end.
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty()) onData(latin1ToUtf8(bytes));
        if (_socket == socket) onDone();
    });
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
