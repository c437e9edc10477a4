#pragma once

#include <string_view>

namespace qor {

// The seven shape types of a region; the position in the list is the index.
// straight, fan and ratio are dependent: they take their outline from the
// region before them in the layer and carry only an offset.
enum class RegionType { free, polygon, arc, rectangle, straight, fan, ratio };

// The first type, in declaration order, whose sensor code equals the text
// exactly; free when none does ("", "n", "X" ... all give free).
RegionType toRegionType(std::string_view code);

// The one-letter code used in the sensor's area texts: F P A R L N T.
std::string_view sensorCode(RegionType type);

// The value's name, e.g. "arc".
std::string_view regionTypeName(RegionType type);

// True for straight, fan and ratio.
bool isDependentType(RegionType type);

}  // namespace qor
