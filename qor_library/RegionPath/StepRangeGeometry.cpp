#include "RegionPath/StepRangeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/Rounding.h"

namespace qor {

StepRangeGeometry::StepRangeGeometry(const VntInformation& information)
    : _entryCount(information.areaLastStep() - information.areaFirstStep() + 1),
      _totalSteps(information.areaTotalSteps()),
      _maxRange(information.areaMaxRange()),
      _minRange(information.minRange()),
      _rawMinRange(information.minRange()),
      _q(roundToInt(90.0 - information.fieldOfView() / 2.0)),
      _rayLength(information.areaMaxRange() * std::numbers::sqrt2 + 1000.0) {}

double StepRangeGeometry::stepDegrees(int k) const {
    return 360.0 * k / _totalSteps + _q;
}

Offset StepRangeGeometry::rayEnd(double thetaDegrees) const {
    const double a = thetaDegrees * std::numbers::pi / 180.0;
    return {_rayLength * std::cos(a), _rayLength * std::sin(a)};
}

RangeList StepRangeGeometry::emptyRanges() const {
    return RangeList(static_cast<std::size_t>(std::max(_entryCount, 0)), RangePair{0, 0});
}

}  // namespace qor
