#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "EmulatorModel.h"
#include "Fault.h"
#include "ReceivedLine.h"
#include "SensorModelKind.h"
#include "SensorProfile.h"

namespace emulator {

class DefaultSensor;

// The answer of a command handler: status code and, when present, the data
// that follows ":". silent: no reply. closeAfter: close the link afterwards.
struct EmulatorReply {
    std::string status = "00";
    std::optional<std::string> data;
    bool silent = false;
    bool closeAfter = false;
};

// A loopback sensor speaking the line protocol. It listens on 127.0.0.1 only,
// answers commands from a table of handlers keyed by header (extend it with
// setHandler), records every received line with its arrival time, and injects
// faults per header. Runs on the event loop of the thread that made it.
class SensorEmulator {
public:
    using CommandHandler = std::function<EmulatorReply(const std::string& body)>;

    static constexpr std::size_t kMaxLineLength = 1024 * 1024;

    SensorEmulator();
    ~SensorEmulator();
    SensorEmulator(const SensorEmulator&) = delete;
    SensorEmulator& operator=(const SensorEmulator&) = delete;

    // Listens on 127.0.0.1:port; port 0 lets the system choose (see port()).
    bool start(quint16 port = 0);
    // Listens on another address of the loopback network (127.x.y.z), so that a test can
    // take a fixed port that another run on the same machine holds on 127.0.0.1. Any
    // other address is refused (false).
    bool start(quint16 port, const QHostAddress& loopback);
    void stop();
    quint16 port() const { return _port; }

    // Closes the listening socket so that connection attempts are refused by
    // the system; resumeListening() listens on the same port again.
    void pauseListening();
    bool resumeListening();
    // The next k connections are accepted and reset at once, before any byte.
    void refuseNextConnections(int k) { _refuseRemaining = k; }

    // Makes this a whole sensor of the model in one call: information and
    // parameter lists, areas, reference, simulation, scans of a room and the
    // password step (see DefaultSensor). A second call replaces the first.
    DefaultSensor& installDefaultSensor(SensorModelKind model = SensorModelKind::krx62tbn);
    DefaultSensor& installDefaultSensor(const SensorProfile& profile);
    // The sensor installed last, or null.
    DefaultSensor* defaultSensor() { return _defaultSensor.get(); }

    void setHandler(const std::string& header, CommandHandler handler);
    bool hasHandler(const std::string& header) const { return _handlers.count(header) != 0; }
    void setFault(const std::string& header, Fault fault);
    void clearFault(const std::string& header) { _faults.erase(header); }
    void clearFaults() { _faults.clear(); }

    // Writes one line (checksum added) to every open link.
    void sendUnsolicited(const std::string& text);
    // Writes bytes as they are to every open link.
    void writeRaw(const std::string& bytes);
    // Closes every open link from the emulator's side.
    void closeClients();

    EmulatorModel& model() { return _model; }
    const std::vector<ReceivedLine>& receivedLines() const { return _received; }
    std::vector<ReceivedLine> linesWithHeader(const std::string& header) const;
    void clearReceivedLines() { _received.clear(); }

    int acceptedCount() const { return _accepted; }
    int refusedCount() const { return _refused; }
    int openClientCount() const;

    // The reply line of a header without checksum: "#" + header + status [+ ":" + data].
    static std::string replyText(const std::string& header, const EmulatorReply& reply);

private:
    void _onNewConnection();
    void _onReadyRead(QTcpSocket* socket);
    void _processLine(QTcpSocket* socket, const std::string& line);
    void _reply(QTcpSocket* socket, const std::string& header, EmulatorReply reply);
    std::string _matchHeader(const std::string& text) const;
    void _installDefaultHandlers();

    EmulatorModel _model;
    QTcpServer _server;
    quint16 _port = 0;
    QHostAddress _address{QHostAddress::LocalHost};
    std::map<std::string, CommandHandler> _handlers;
    std::map<std::string, Fault> _faults;
    std::vector<QPointer<QTcpSocket>> _clients;
    std::map<QTcpSocket*, std::string> _buffers;
    std::vector<ReceivedLine> _received;
    int _refuseRemaining = 0;
    int _accepted = 0;
    int _refused = 0;
    // Last: its handlers' objects go before the rest of the emulator.
    std::unique_ptr<DefaultSensor> _defaultSensor;
};

}  // namespace emulator
