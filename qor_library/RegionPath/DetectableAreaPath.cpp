/*
 * Builds the sector a sensor can cover, with its inner blind disc cut out, and clips region paths
 * to it.
 */
#include "RegionPath/DetectableAreaPath.h"

#include <cmath>
#include <numbers>

namespace qor {

RegionPath DetectableAreaPath::create(const VntInformation& information) {
    const double radius = information.areaMaxRange();
    const double fov = information.fieldOfView() * std::numbers::pi / 180.0;
    // Centres the sector on +y: a 270 degree field starts at 90 - 135 = -45 degrees and sweeps to
    // 225.
    const double start = std::numbers::pi / 2.0 - fov / 2.0;
    RegionPath sector;
    sector.moveTo({0.0, 0.0});
    sector.lineTo({radius * std::cos(start), radius * std::sin(start)});
    sector.arcTo({0.0, 0.0}, radius, radius, start, fov);
    sector.close();
    RegionPath blind;
    blind.addCircle({0.0, 0.0}, information.minRange());
    return sector.subtracted(blind);
}

RegionPath DetectableAreaPath::clip(const RegionPath& detectableArea, const RegionPath& region) {
    return detectableArea.intersected(region);
}

}  // namespace qor
