#pragma once

#include <memory>
#include <vector>

#include "RegionPath/Offset.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

// The step geometry of an area as the range computation sees it, read once from the sensor
// information: entry k of a range list belongs to step areaFirstStep + k and points at
// theta(k) = 360 * k / areaTotalSteps + q degrees, q = round(90 - field of view / 2).
class StepRangeGeometry {
public:
    explicit StepRangeGeometry(const VntInformation& information);

    int entryCount() const { return _entryCount; }        // n = areaLastStep - areaFirstStep + 1
    int totalSteps() const { return _totalSteps; }
    int maxRange() const { return _maxRange; }            // areaMaxRange
    int minRange() const { return _minRange; }            // minRange
    int rawMinRange() const { return _rawMinRange; }      // "min_range" * "range_resolution"
    int frontOffsetDegrees() const { return _q; }         // q

    double stepDegrees(int k) const;
    // Length of a step's ray: maxR * sqrt(2) + 1000, beyond every corner of the square +-maxR.
    double rayLength() const { return _rayLength; }
    Offset rayEnd(double thetaDegrees) const;

    // n pairs (0, 0), never a negative count.
    RangeList emptyRanges() const;

    // For every entry k, std::cos, std::sin and std::tan of its angle in radians,
    // stepDegrees(k) * pi / 180: the values each step would compute for itself, made once for
    // every geometry with the same steps and shared (by every region of a layer).
    struct StepDirections {
        std::vector<double> cos;
        std::vector<double> sin;
        std::vector<double> tan;
    };
    std::shared_ptr<const StepDirections> stepDirections() const;

    bool operator==(const StepRangeGeometry&) const = default;

private:
    int _entryCount = 0;
    int _totalSteps = 0;
    int _maxRange = 0;
    int _minRange = 0;
    int _rawMinRange = 0;
    int _q = 0;
    double _rayLength = 0.0;
};

}  // namespace qor
