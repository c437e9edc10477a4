#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <QCoroTask>
#include <QString>

#include "VntLib/Connection/IAsyncConnector.h"
#include "VntLib/Connection/SocketWrapper.h"

namespace qor {

// The Ethernet link to one sensor: a TCP client connection to _hostname on the
// sensor port, with a 1-second connection time-out.
class TcpConnector : public IAsyncConnector {
public:
    static constexpr quint16 kDefaultPort = 10940;
    static constexpr std::chrono::milliseconds kConnectTimeout{1000};

    // port is the sensor port; other values serve loopback test peers only.
    explicit TcpConnector(ConnectingNotifier& connectingNotifier, quint16 port = kDefaultPort);
    ~TcpConnector() override;
    TcpConnector(const TcpConnector&) = delete;
    TcpConnector& operator=(const TcpConnector&) = delete;

    QCoro::Task<bool> connect() override;
    QCoro::Task<> disconnect() override;
    bool send(const std::string& line) override;

    const QString& hostname() const { return _hostname; }
    void setHostname(const QString& hostname) { _hostname = hostname; }
    quint16 port() const { return _port; }

private:
    void _disconnectNow();

    QString _hostname = QStringLiteral("192.168.0.10");
    quint16 _port;
    SocketWrapper _socketWrapper;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qor
