#pragma once

namespace app {

// Slots of the measurement generator's objects, in paint order.
enum class MeasurementViewKind { range, intensity, teaching, selectedStep };

}  // namespace app
