#pragma once

#include <string_view>

namespace app {

// How teaching brings a taught outline nearer to the sensor.
enum class TeachingMethod { fixedOffset, erosion, percentOffset };

// The method whose name is the text; any other text gives fixedOffset.
inline TeachingMethod teachingMethodByName(std::string_view name) {
    if (name == "erosion") return TeachingMethod::erosion;
    if (name == "percentOffset") return TeachingMethod::percentOffset;
    return TeachingMethod::fixedOffset;
}

inline std::string_view teachingMethodName(TeachingMethod method) {
    switch (method) {
    case TeachingMethod::erosion: return "erosion";
    case TeachingMethod::percentOffset: return "percentOffset";
    case TeachingMethod::fixedOffset: break;
    }
    return "fixedOffset";
}

}  // namespace app
