#pragma once

#include <cstdint>

#include "VntLib/Data/Measurement/MeasurementType.h"
#include "VntLib/Data/ReadOnlyList.h"

namespace qor {

// One scan. Built with named fields, e.g.
//   MeasurementData{.type = MeasurementType::distance, .timestamp = t, .range = std::move(distances)}
// The distance and intensity lists are handed over, not copied, and cannot be
// changed through the record; copies of a scan share them. A default scan
// stands for the absence of a scan.
struct MeasurementData {
    MeasurementType type = MeasurementType::unknown;
    std::int64_t timestamp = 0;  // as the sensor counts it
    int areaNumber = 0;          // active detection area
    int layer = 0;               // layer the scan belongs to
    int detection = 0;           // detection output bits
    ReadOnlyList<int> range{};     // distance per reported step, millimetres
    ReadOnlyList<int> intensity{}; // intensity per reported step; empty for a distance scan
};

}  // namespace qor
