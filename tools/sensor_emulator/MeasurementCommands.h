#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <QTimer>

#include "SensorEmulator.h"

namespace emulator {

// Teaches an emulator the scan commands. "#GT"/"#GR"/"#cGT"/"#cGR" with the
// request "1" (or "1100" on multi-layer sensors) answer with a first scan and
// then stream one scan per scan period (60000 / "motor_speed" ms, or
// periodMs when set) until "#ST"; with "0" + grouping + "0" + layer they
// answer one scan. Timestamps, area numbers, detection bits and statuses come
// from the functions below, indexed by the number of scans sent so far. A
// single shot on a multi-layer sensor reports the layer it asked for. The
// emulator must outlive this object.
class MeasurementCommands {
public:
    explicit MeasurementCommands(SensorEmulator& emulator);
    ~MeasurementCommands();

    std::function<std::int64_t(int index)> timestampOf = [](int index) { return std::int64_t{index} + 1; };
    std::function<int(int index)> areaNumberOf = [](int) { return 1; };
    std::function<int(int index)> detectionOf = [](int) { return 0; };
    std::function<std::string(int index)> statusOf = [](int) { return std::string("00"); };
    // Distance and intensity of step s of scan `index`; when unset step s
    // reads 1000 + s with intensity 256.
    std::function<std::pair<int, int>(int index, int step)> echoOf;
    int steps = 8;
    int periodMs = 0;  // 0: from "motor_speed"

    // While paused the stream sends nothing but keeps running.
    bool paused = false;

    bool isStreaming() const { return _timer.isActive(); }
    const std::string& streamHeader() const { return _streamHeader; }
    int sentScans() const { return _sent; }
    int singleShots() const { return _singleShots; }
    int stopCount() const { return _stops; }

    // Writes the next stream scan with a wrong checksum.
    void sendCorruptScan();

    // The reply text (without checksum) of the next scan for the header.
    std::string nextScanText(const std::string& header);

private:
    EmulatorReply _handle(const std::string& header, const std::string& body);
    std::string _scanData(const std::string& header, int index, int layer = 0) const;
    int _period() const;

    SensorEmulator& _emulator;
    QTimer _timer;
    std::string _streamHeader;
    int _sent = 0;
    int _singleShots = 0;
    int _stops = 0;
};

}  // namespace emulator
