#pragma once

#include "File/LocalDateTime.h"
#include "VntLib/Data/Measurement/MeasurementData.h"

namespace qor {

// One record of a scan log: the scan and the local time at which it was logged.
struct LogRecord {
    MeasurementData measurementData;
    LocalDateTime logTime;
};

}  // namespace qor
