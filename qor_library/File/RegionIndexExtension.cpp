/*
 * Turns a region type into its shape code; polygon and free share one code, and a type outside the
 * switch gives empty text.
 */
#include "File/RegionIndexExtension.h"

namespace qor {

std::string_view RegionIndexExtension::logText(RegionType type) {
    switch (type) {
        case RegionType::arc: return "1";
        case RegionType::rectangle: return "2";
        case RegionType::polygon:
        case RegionType::free: return "3";
        case RegionType::fan: return "17";
        case RegionType::straight: return "18";
        case RegionType::ratio: return "19";
    }
    return "";
}

}  // namespace qor
