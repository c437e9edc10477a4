#pragma once

#include <string_view>

#include "VntLib/Data/Measurement/MeasurementData.h"

namespace qor {

// Scan reply data: timestamp (12 hexadecimal digits) ":" head ":" steps. The
// head is area (2 decimal digits), layer (1 digit, multi-layer form only) and
// detection bits (4 hexadecimal digits). Each step is 4 hexadecimal digits of
// distance, times the range resolution, and with distanceIntensity 4 more of
// intensity. Any other shape gives the empty scan.
class GTParser {
public:
    static MeasurementData parse(MeasurementType type, bool isLayer, std::string_view data, int rangeResolution);
};

}  // namespace qor
