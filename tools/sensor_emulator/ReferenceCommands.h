#pragma once

#include <map>
#include <string>

#include "SensorEmulator.h"

namespace emulator {

// Teaches an emulator the reference-area commands "#YR" (read one layer by its
// decimal id), "#YW" (write a layer text: hexadecimal id, then 13 characters
// per step) and "#YS" (generate: every layer becomes a flat reference), and
// the simulation command "#SM", whose last request is kept. The emulator must
// outlive this object.
class ReferenceCommands {
public:
    explicit ReferenceCommands(SensorEmulator& emulator);

    std::map<int, std::string> layers;  // layer id -> layer text
    int stepCount = 4;
    std::string lastSimulation;
    int generateCount = 0;

    // The text of a layer nobody wrote: every step "N" with zeros.
    std::string emptyLayer(int id) const;

private:
    SensorEmulator& _emulator;
};

}  // namespace emulator
