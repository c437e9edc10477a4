/*
 * Answers scan requests directly and streams further scans from a timer. Both paths take their
 * scan number from one counter and hand it to the replaceable functions, so single shots and
 * streamed scans share one numbering. The last streaming request decides the header of the stream.
 * Stopping halts the timer but leaves the counter as it is.
 */
#include "MeasurementCommands.h"

#include <charconv>
#include <cstdio>

#include "EmulatorChecksum.h"

namespace emulator {

namespace {
bool multiLayerDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

MeasurementCommands::MeasurementCommands(SensorEmulator& emulator) : _emulator(emulator) {
    for (const char* header : {"GT", "GR", "cGT", "cGR"}) {
        const std::string h = header;
        _emulator.setHandler(h, [this, h](const std::string& body) { return _handle(h, body); });
    }
    _emulator.setHandler("ST", [this](const std::string&) {
        ++_stops;
        _timer.stop();
        return EmulatorReply{};
    });
    // A paused tick returns before a scan number is taken, so the numbering goes on without a gap
    // afterwards.
    QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] {
        if (paused) return;
        _emulator.sendUnsolicited(nextScanText(_streamHeader));
    });
}

MeasurementCommands::~MeasurementCommands() { _timer.stop(); }

int MeasurementCommands::_period() const {
    if (periodMs > 0) return periodMs;
    // This value stays when the text does not parse. A speed below 1 must not reach the division,
    // and one above 60000 would give 0 ms, hence the lower bound of 1.
    int speed = 2400;
    if (const auto value = _emulator.model().informationValue("motor_speed")) {
        std::from_chars(value->data(), value->data() + value->size(), speed);
    }
    return speed < 1 ? 25 : std::max(1, 60000 / speed);
}

// With the default functions, scan 0 for "GT" starts "000000000001:010000:03E80100": time 1, area
// 1, detection 0, then distance 1000 and intensity 256. A header starting with "c" adds a layer
// digit after the area.
std::string MeasurementCommands::_scanData(const std::string& header, int index, int layer) const {
    const bool multi = header.front() == 'c';
    const bool intensity = header.back() == 'T';
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%012llX", static_cast<unsigned long long>(timestampOf(index)));
    std::string data = buffer;
    std::snprintf(buffer, sizeof buffer, ":%02d", areaNumberOf(index) % 100);
    data += buffer;
    if (multi) data += static_cast<char>('0' + (layer >= 0 && layer <= 9 ? layer : 0));
    // The mask keeps the field at four digits; -1 becomes "FFFF" instead of eight digits.
    std::snprintf(buffer, sizeof buffer, "%04X:", static_cast<unsigned>(detectionOf(index)) & 0xFFFFu);
    data += buffer;
    data.reserve(data.size() + static_cast<std::size_t>(steps > 0 ? steps : 0) * (intensity ? 8 : 4));
    for (int s = 0; s < steps; ++s) {
        const auto [distance, level] = echoOf ? echoOf(index, s) : std::pair<int, int>(1000 + s, 0x100);
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(distance) & 0xFFFFu);
        data += buffer;
        if (intensity) {
            std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(level) & 0xFFFFu);
            data += buffer;
        }
    }
    return data;
}

std::string MeasurementCommands::nextScanText(const std::string& header) {
    const int index = _sent++;
    return "#" + header + statusOf(index) + ":" + _scanData(header, index);
}

// Uses up a scan number like a good scan. Before any streaming request the header is "GT".
void MeasurementCommands::sendCorruptScan() {
    const std::string text = nextScanText(_streamHeader.empty() ? "GT" : _streamHeader);
    std::string checksum = EmulatorChecksum::text(text);
    checksum = checksum == "0000" ? "0001" : "0000";
    _emulator.writeRaw(text + checksum + "\n");
}

EmulatorReply MeasurementCommands::_handle(const std::string& header, const std::string& body) {
    // Must come first, since front() and back() below need a non-empty text.
    if (body.empty()) return EmulatorReply{"12", std::nullopt, false, false};
    const int index = _sent++;
    // A single shot: "0", grouping, "0", layer.
    const int layer = body.front() != '1' && body.size() >= 4 && multiLayerDigit(body.back()) ? body.back() - '0' : 0;
    EmulatorReply reply{statusOf(index), _scanData(header, index, layer), false, false};
    if (body.front() == '1') {
        _streamHeader = header;
        // Restarts a running timer, so the next scan follows one full period after this reply,
        // which already carries the first.
        _timer.start(_period());
    } else {
        ++_singleShots;
    }
    return reply;
}

}  // namespace emulator
