#pragma once

#include <QString>

namespace app {

// What the area selected by the sensor's inputs can do, as far as the warning
// label of the detection-output panel cares.
enum class CurrentAreaType { unknown, normal, lxMode, laserOff, unset };

// The label text of a type: empty for unknown, normal and lxMode.
QString currentAreaTypeText(CurrentAreaType type);

}  // namespace app
