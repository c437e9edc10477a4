#pragma once

namespace qor {

// Kind of scan: none yet, distances only, or distance and intensity per step.
enum class MeasurementType { unknown, distance, distanceIntensity };

}  // namespace qor
