#pragma once

#include <string>

namespace emulator {

class SensorEmulator;

// Commands a person types to the running emulator, one a line, to act out what a sensor does
// on its own while a program is connected:
//   drop                 the sensor closes every link, as a sensor that goes away does
//   set NAME VALUE       the sensor parameter NAME holds VALUE (its text as the sensor sends it,
//                        e.g. "set scan_skip_count 00"), as after a restart or another tool's write
//   get NAME             the text the sensor parameter NAME holds
// Each command answers one line: what it did, or why it did nothing.
class EmulatorControl {
public:
    explicit EmulatorControl(SensorEmulator& sensor) : _sensor(sensor) {}

    std::string handle(const std::string& line);

private:
    SensorEmulator& _sensor;
};

}  // namespace emulator
