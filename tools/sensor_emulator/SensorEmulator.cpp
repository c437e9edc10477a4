/*
 * Serves clients over a local TCP port and answers their commands line by line. Incoming bytes
 * collect in one buffer per socket; a complete line is recorded and, if its checksum and header
 * fit, passed to the handler registered for that header. The handler's reply then goes through the
 * fault table, which can alter, delay, split or drop it before it is written. The default handlers
 * work on the shared model, and registering a header again replaces its handler. Reception and
 * delayed writes are driven by Qt signals and timers, so an event loop must be running.
 */
#include "SensorEmulator.h"

#include <algorithm>
#include <charconv>

#include <QHostAddress>
#include <QTimer>

#include "DefaultSensor.h"
#include "EmulatorChecksum.h"

namespace emulator {

namespace {

// Returns at least one part, even for an empty text, so callers may look at the first part
// unchecked. A leading separator gives an empty first part: ",a" becomes "" and "a".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text.push_back(separator);
        text += parts[i];
    }
    return text;
}

// Accepts the text only if all of it is a number that fits an int; "1a" and an empty text give
// nullopt.
std::optional<int> decimal(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

EmulatorReply invalid() { return EmulatorReply{"12", std::nullopt, false, false}; }
EmulatorReply ok(std::optional<std::string> data = std::nullopt) { return EmulatorReply{"00", std::move(data), false, false}; }

// Type, width and access are run together after the comma, e.g. "meas_mode,102U:ip_address,50FU".
std::string definitions(const std::vector<EmulatedParameter>& set) {
    std::vector<std::string> records;
    for (const auto& p : set) records.push_back(p.name + "," + p.type + p.width + p.access);
    return join(records, ':');
}

}  // namespace

SensorEmulator::SensorEmulator() {
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] { _onNewConnection(); });
    _installDefaultHandlers();
}

SensorEmulator::~SensorEmulator() { stop(); }

bool SensorEmulator::start(quint16 port) { return start(port, QHostAddress(QHostAddress::LocalHost)); }

bool SensorEmulator::start(quint16 port, const QHostAddress& loopback) {
    // Only an IPv4 loopback address is accepted, so the emulator cannot be reached from another
    // machine.
    if (!loopback.isLoopback() || loopback.protocol() != QAbstractSocket::IPv4Protocol) return false;
    _address = loopback;
    if (!_server.listen(_address, port)) return false;
    // Port 0 lets the system choose, so the real port is read back; resumeListening needs it to
    // return to the same one.
    _port = _server.serverPort();
    return true;
}

void SensorEmulator::stop() {
    _server.close();
    for (const auto& client : _clients) {
        if (!client) continue;
        // Disconnected first, because abort would otherwise run the disconnected handler, which
        // erases the buffer and schedules a deletion for a socket that is deleted right here.
        QObject::disconnect(client, nullptr, nullptr, nullptr);
        client->abort();
        delete client.data();
    }
    _clients.clear();
    _buffers.clear();
}

// Closes just the listening socket; links already open stay usable.
void SensorEmulator::pauseListening() { _server.close(); }

bool SensorEmulator::resumeListening() {
    if (_server.isListening()) return true;
    return _server.listen(_address, _port);
}

DefaultSensor& SensorEmulator::installDefaultSensor(SensorModelKind model) {
    SensorProfile profile;
    profile.model = model;
    return installDefaultSensor(profile);
}

DefaultSensor& SensorEmulator::installDefaultSensor(const SensorProfile& profile) {
    // Destroys the old sensor before the new one is constructed. Assigning alone would build the
    // new one while the old one still existed. References returned earlier become invalid here.
    _defaultSensor.reset();
    _defaultSensor = std::make_unique<DefaultSensor>(*this, profile);
    return *_defaultSensor;
}

void SensorEmulator::setHandler(const std::string& header, CommandHandler handler) {
    _handlers[header] = std::move(handler);
}

void SensorEmulator::setFault(const std::string& header, Fault fault) { _faults[header] = std::move(fault); }

// Deleted sockets read as null and sockets still closing are in another state, so neither is
// counted.
int SensorEmulator::openClientCount() const {
    return static_cast<int>(std::count_if(_clients.begin(), _clients.end(), [](const QPointer<QTcpSocket>& c) {
        return c && c->state() == QAbstractSocket::ConnectedState;
    }));
}

// Lines with a wrong checksum are included if their header was recognised; check checksumOk to
// tell them apart.
std::vector<ReceivedLine> SensorEmulator::linesWithHeader(const std::string& header) const {
    std::vector<ReceivedLine> lines;
    for (const auto& line : _received) {
        if (line.header == header) lines.push_back(line);
    }
    return lines;
}

// The colon appears only when there is data: "#CW00" without, "#CR00:meas_mode=0" with. Data that
// is present but empty still gets the colon.
std::string SensorEmulator::replyText(const std::string& header, const EmulatorReply& reply) {
    std::string text = "#" + header + reply.status;
    if (reply.data) text += ":" + *reply.data;
    return text;
}

void SensorEmulator::sendUnsolicited(const std::string& text) { writeRaw(EmulatorChecksum::frame(text)); }

// Sends the bytes as they are to every connected client, without adding a checksum or line feed,
// which lets callers send damaged lines.
void SensorEmulator::writeRaw(const std::string& bytes) {
    for (const auto& client : _clients) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes.data(), static_cast<qint64>(bytes.size()));
            client->flush();
        }
    }
}

void SensorEmulator::closeClients() {
    for (const auto& client : _clients) {
        // Unlike abort, this lets data already queued go out before the link closes.
        if (client) client->disconnectFromHost();
    }
}

void SensorEmulator::_onNewConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        // TCP has already accepted the connection at this point, so a refused client sees its link
        // open and then drop.
        if (_refuseRemaining > 0) {
            --_refuseRemaining;
            ++_refused;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++_accepted;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Sockets delete themselves after disconnecting and leave null pointers behind; removing
        // them here keeps the list from growing with each reconnect.
        _clients.erase(std::remove_if(_clients.begin(), _clients.end(), [](const QPointer<QTcpSocket>& c) { return !c; }),
                       _clients.end());
        _clients.emplace_back(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { _onReadyRead(socket); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
            // Erasing the buffer is also the sign by which _onReadyRead notices that the link has
            // gone. The socket is deleted later because it may still be emitting this signal.
            _buffers.erase(socket);
            socket->deleteLater();
        });
    }
}

// TCP keeps no line boundaries: a read may hold half a line or several. Complete lines are
// processed in order, and an unfinished rest waits in the buffer for the next read.
void SensorEmulator::_onReadyRead(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    std::string& buffer = _buffers[socket];
    buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = buffer.find('\n', start);
        if (end == std::string::npos) break;
        const std::string line = buffer.substr(start, end - start);
        start = end + 1;
        // This call can lead to the disconnected handler, which erases the entry that buffer
        // refers to, so the entry is looked up again before buffer is touched.
        _processLine(socket, line);
        // A handler may have closed the link.
        if (_buffers.find(socket) == _buffers.end()) return;
    }
    buffer.erase(0, start);
    // What is left has no line feed yet. Dropping it beyond the limit keeps a client that never
    // ends its line from filling the memory.
    if (buffer.size() > kMaxLineLength) buffer.clear();
}

std::string SensorEmulator::_matchHeader(const std::string& text) const {
    std::string best;
    for (const auto& [header, handler] : _handlers) {
        // The longest matching header wins, so with handlers for both "A" and "AB" a command "ABx"
        // goes to "AB" with body "x". An empty result means no handler fits.
        if (header.size() > best.size() && text.compare(0, header.size(), header) == 0) best = header;
    }
    return best;
}

// Every line is recorded, including those that get no answer, so callers can inspect what a client
// really sent.
void SensorEmulator::_processLine(QTcpSocket* socket, const std::string& line) {
    ReceivedLine record;
    record.line = line;
    record.time = std::chrono::steady_clock::now();
    // Five characters are the least that holds "#" and four checksum digits, and the length guards
    // the substr calls below.
    if (line.size() >= 5 && line.front() == '#') {
        const std::string covered = line.substr(0, line.size() - 4);
        // The comparison is exact: lower-case digits do not match, and a carriage return before
        // the line feed shifts the last four characters and fails too.
        record.checksumOk = EmulatorChecksum::text(covered) == line.substr(line.size() - 4);
        const std::string command = covered.substr(1);
        record.header = _matchHeader(command);
        // "#CRip_address" plus checksum gives header "CR" and body "ip_address". With no matching
        // header the body is the whole command.
        record.body = command.substr(record.header.size());
    }
    _received.push_back(record);
    if (!record.checksumOk || record.header.empty()) return;  // a real sensor ignores such lines
    // The handler runs here, before any fault is looked at. A value written by "CW" therefore
    // stays written even when the fault table then drops the reply.
    _reply(socket, record.header, _handlers.at(record.header)(record.body));
}

void SensorEmulator::_reply(QTcpSocket* socket, const std::string& header, EmulatorReply reply) {
    Fault fault;
    // A count of 0 is used up and leaves the reply normal, while a negative one never runs down.
    // The count drops for each reply that reaches this point, even one that its handler marked
    // silent.
    if (auto it = _faults.find(header); it != _faults.end() && it->second.times != 0) {
        fault = it->second;
        if (it->second.times > 0) --it->second.times;
    }
    if (fault.closeInstead) {
        socket->disconnectFromHost();
        return;
    }
    if (fault.silent || reply.silent) return;
    // Replaces the status alone; data supplied by the handler is still sent behind it.
    if (fault.status) reply.status = *fault.status;

    const std::string text = replyText(header, reply);
    std::string checksum = EmulatorChecksum::text(text);
    // If the right checksum happens to be "0000", "0001" is sent instead, so the result is wrong
    // in either case.
    if (fault.corruptChecksum) checksum = checksum == "0000" ? "0001" : "0000";
    std::string bytes = text + checksum + (fault.crBeforeLf ? "\r\n" : "\n");
    // Appended before the splitting below, so these lines share the write with the reply and may
    // be cut with it.
    for (const auto& extra : fault.mergedAfter) bytes += EmulatorChecksum::frame(extra);

    std::string before;
    for (const auto& extra : fault.unsolicitedBefore) before += EmulatorChecksum::frame(extra);

    std::vector<std::string> pieces;
    // At least one piece and no more pieces than bytes, so the size below is never 0. Ten bytes in
    // three pieces give 3, 3 and 4: the last one takes the remainder.
    const int count = std::max(1, std::min<int>(fault.splitInto, static_cast<int>(bytes.size())));
    const std::size_t size = bytes.size() / static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        const std::size_t from = static_cast<std::size_t>(i) * size;
        pieces.push_back(i + 1 == count ? bytes.substr(from) : bytes.substr(from, size));
    }
    const bool close = fault.closeAfterReply || reply.closeAfter;

    // The socket may be deleted before a delayed write runs; the guarded pointer then reads as
    // null and the write is skipped.
    QPointer<QTcpSocket> target(socket);
    auto write = [target](const std::string& piece) {
        if (!target || target->state() != QAbstractSocket::ConnectedState) return;
        target->write(piece.data(), static_cast<qint64>(piece.size()));
        target->flush();
    };
    auto finish = [target, close] {
        if (close && target) target->disconnectFromHost();
    };

    const int delay = static_cast<int>(fault.delay.count());
    // Without delay or splitting the reply is written at once, before the next buffered line is
    // processed. Delayed replies do not hold up later commands, whose answers may overtake them.
    if (delay == 0 && pieces.size() == 1) {
        if (!before.empty()) write(before);
        write(pieces.front());
        finish();
        return;
    }
    // With a delay of 20 ms, three pieces and a pause of 5 ms, the writes are set for 20, 25 and
    // 30 ms, and closing for 30 ms.
    int at = delay;
    if (!before.empty()) QTimer::singleShot(at, socket, [write, before] { write(before); });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) at += static_cast<int>(fault.piecePause.count());
        QTimer::singleShot(at, socket, [write, piece = pieces[i]] { write(piece); });
    }
    QTimer::singleShot(at, socket, finish);
}

// Each handler captures this and works on the live model, so a change made through one command
// shows in the next reply. Malformed requests and unknown names are answered with status "12".
void SensorEmulator::_installDefaultHandlers() {
    setHandler("IN", [this](const std::string&) {
        std::vector<std::string> records;
        for (const auto& item : _model.information) records.push_back(item.key + "," + item.type + "=" + item.value);
        return ok(join(records, ':'));
    });
    setHandler("sIN", [this](const std::string&) {
        std::vector<std::string> records;
        // The reply follows the order of the information list, not that of statusKeys; a status
        // key without an entry is left out.
        for (const auto& item : _model.information) {
            if (std::find(_model.statusKeys.begin(), _model.statusKeys.end(), item.key) != _model.statusKeys.end()) {
                records.push_back(item.key + "," + item.type + "=" + item.value);
            }
        }
        return ok(join(records, ':'));
    });
    setHandler("CL", [this](const std::string&) { return ok(definitions(_model.sensorParameters)); });
    setHandler("ZL", [this](const std::string&) { return ok(definitions(_model.referenceParameters)); });
    setHandler("cHL", [this](const std::string&) { return ok(definitions(_model.regionParameters)); });

    setHandler("CR", [this](const std::string& body) {
        const EmulatedParameter* p = EmulatorModel::find(_model.sensorParameters, body);
        if (!p) return invalid();
        return ok(p->name + "=" + p->value);
    });
    setHandler("CW", [this](const std::string& body) {
        const auto parts = split(body, '=');
        // Exactly one "=" is allowed, so a value containing another is rejected, while an empty
        // value is accepted.
        if (parts.size() != 2) return invalid();
        EmulatedParameter* p = EmulatorModel::find(_model.sensorParameters, parts[0]);
        if (!p) return invalid();
        p->value = parts[1];
        return ok();
    });
    setHandler("ZR", [this](const std::string& body) {
        // ",name[,name...]"
        const auto names = split(body, ',');
        if (names.size() < 2 || !names[0].empty()) return invalid();
        std::vector<std::string> pairs;
        for (std::size_t i = 1; i < names.size(); ++i) {
            const EmulatedParameter* p = EmulatorModel::find(_model.referenceParameters, names[i]);
            // One unknown name rejects the whole request; no partial list is sent.
            if (!p) return invalid();
            pairs.push_back(p->name + "=" + p->value);
        }
        return ok(join(pairs, ','));
    });
    setHandler("ZW", [this](const std::string& body) {
        // ",name=value[,name=value...]"
        const auto items = split(body, ',');
        if (items.size() < 2 || !items[0].empty()) return invalid();
        // The first pass only checks and the second writes, so a bad pair anywhere leaves all
        // parameters unchanged. It also ensures that find cannot return null in the second pass.
        for (std::size_t i = 1; i < items.size(); ++i) {
            const auto parts = split(items[i], '=');
            if (parts.size() != 2 || !EmulatorModel::find(_model.referenceParameters, parts[0])) return invalid();
        }
        for (std::size_t i = 1; i < items.size(); ++i) {
            const auto parts = split(items[i], '=');
            EmulatorModel::find(_model.referenceParameters, parts[0])->value = parts[1];
        }
        return ok();
    });
    setHandler("cHR", [this](const std::string& body) {
        // area (2 digits), region (1 digit), then ",name" per parameter; none: all of them.
        if (body.size() < 3) return invalid();
        const auto area = decimal(std::string_view(body).substr(0, 2));
        const auto region = decimal(std::string_view(body).substr(2, 1));
        if (!area || !region) return invalid();
        std::vector<std::string> names;
        if (body.size() > 3) {
            auto items = split(body.substr(3), ',');
            if (!items[0].empty()) return invalid();
            names.assign(items.begin() + 1, items.end());
        } else {
            for (const auto& p : _model.regionParameters) names.push_back(p.name);
        }
        std::vector<std::string> pairs;
        for (const auto& name : names) {
            if (!EmulatorModel::find(_model.regionParameters, name)) return invalid();
            pairs.push_back(name + "=" + _model.regionValue(*area, *region, name));
        }
        // The address digits are repeated in front: "011,on_delay" is answered with
        // "011,on_delay=0" while the default holds.
        return ok(body.substr(0, 3) + "," + join(pairs, ','));
    });
    setHandler("cHW", [this](const std::string& body) {
        if (body.size() < 3) return invalid();
        const auto area = decimal(std::string_view(body).substr(0, 2));
        const auto region = decimal(std::string_view(body).substr(2, 1));
        if (!area || !region) return invalid();
        const auto items = split(body.substr(3), ',');
        if (!items[0].empty()) return invalid();
        // As with "ZW", everything is checked before anything is stored. An address without pairs
        // passes both loops and is answered with "00", changing nothing.
        for (std::size_t i = 1; i < items.size(); ++i) {
            const auto parts = split(items[i], '=');
            if (parts.size() != 2 || !EmulatorModel::find(_model.regionParameters, parts[0])) return invalid();
        }
        for (std::size_t i = 1; i < items.size(); ++i) {
            const auto parts = split(items[i], '=');
            // Stored for this area and region alone; the default in regionParameters stays as it
            // is for the others.
            _model.regionValues[{*area, *region, parts[0]}] = parts[1];
        }
        return ok();
    });
    setHandler("PD", [this](const std::string&) {
        // The flag and the "current_state" text must change together, since clients read the text
        // through "#IN" and "#sIN".
        _model.protectionMode = false;
        _model.setInformation("current_state", "5", "no-protection mode");
        return ok();
    });
    setHandler("PE", [this](const std::string&) {
        _model.protectionMode = true;
        _model.setInformation("current_state", "5", "protection mode");
        return ok();
    });
    setHandler("RB", [](const std::string&) {
        // A rebooting sensor drops the link right after acknowledging.
        EmulatorReply reply = ok();
        reply.closeAfter = true;
        return reply;
    });
}

}  // namespace emulator
