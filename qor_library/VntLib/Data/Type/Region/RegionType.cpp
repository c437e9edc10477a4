/*
 * Converts between region types, their one-letter codes and their names through one table, so both
 * directions stay consistent.
 */
#include "VntLib/Data/Type/Region/RegionType.h"

#include <array>

namespace qor {

namespace {
struct TypeInfo {
    RegionType type;
    std::string_view code;
    std::string_view name;
};
constexpr std::array<TypeInfo, 7> kTypes{{
    {RegionType::free, "F", "free"},
    {RegionType::polygon, "P", "polygon"},
    {RegionType::arc, "A", "arc"},
    {RegionType::rectangle, "R", "rectangle"},
    {RegionType::straight, "L", "straight"},
    {RegionType::fan, "N", "fan"},
    {RegionType::ratio, "T", "ratio"},
}};

const TypeInfo& info(RegionType type) {
    for (const auto& t : kTypes) {
        if (t.type == type) return t;
    }
    // Reached only for a value outside the enumeration; the free row must stay first for this
    // fallback to give free.
    return kTypes.front();
}
}  // namespace

RegionType toRegionType(std::string_view code) {
    for (const auto& t : kTypes) {
        // The match is exact and case-sensitive: "A" gives arc, while "a" matches no row and ends
        // as free.
        if (t.code == code) return t.type;
    }
    return RegionType::free;
}

std::string_view sensorCode(RegionType type) { return info(type).code; }

std::string_view regionTypeName(RegionType type) { return info(type).name; }

bool isDependentType(RegionType type) {
    return type == RegionType::straight || type == RegionType::fan || type == RegionType::ratio;
}

}  // namespace qor
