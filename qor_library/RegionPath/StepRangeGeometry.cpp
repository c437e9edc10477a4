/*
 * Converts step indices into angles and ray ends. The constructor derives all values once and the
 * methods only read them. stepDirections() fills its tables from stepDegrees() and keeps them in a
 * static cache behind a mutex, so equal geometries can share a table across threads.
 */
#include "RegionPath/StepRangeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <tuple>

#include "Common/Rounding.h"

namespace qor {

// With a field of view of 270 degrees, q is round(90 - 135) = -45, the angle of entry 0.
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

std::shared_ptr<const StepRangeGeometry::StepDirections> StepRangeGeometry::stepDirections() const {
    // The tables of the few geometries used last; a sensor has one.
    using Key = std::tuple<int, int, int>;
    struct Cached {
        Key key;
        std::shared_ptr<const StepDirections> directions;
    };
    static std::mutex mutex;
    static std::array<Cached, 4> cache;
    static std::size_t nextSlot = 0;
    // Only these three values affect the angles, so geometries differing just in range limits
    // match.
    const Key key{std::max(_entryCount, 0), _totalSteps, _q};
    {
        const std::lock_guard lock(mutex);
        for (const Cached& cached : cache) {
            // Unfilled slots hold a zero key, so the pointer test keeps them from matching.
            if (cached.directions && cached.key == key) {
                return cached.directions;
            }
        }
    }
    // Built outside the lock so other threads aren't held up; two that miss together each build an
    // equal table.
    auto made = std::make_shared<StepDirections>();
    const auto count = static_cast<std::size_t>(std::get<0>(key));
    made->cos.resize(count);
    made->sin.resize(count);
    made->tan.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double a = stepDegrees(static_cast<int>(k)) * std::numbers::pi / 180.0;
        made->cos[k] = std::cos(a);
        made->sin[k] = std::sin(a);
        made->tan[k] = std::tan(a);
    }
    const std::lock_guard lock(mutex);
    // Overwriting a slot leaves its old table alive for callers still holding the pointer.
    cache[nextSlot] = {key, made};
    nextSlot = (nextSlot + 1) % cache.size();
    return made;
}

RangeList StepRangeGeometry::emptyRanges() const {
    // A negative count would become a huge size in the cast, hence the clamp.
    return RangeList(static_cast<std::size_t>(std::max(_entryCount, 0)), RangePair{0, 0});
}

}  // namespace qor
