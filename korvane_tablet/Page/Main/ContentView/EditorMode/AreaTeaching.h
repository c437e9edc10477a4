#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Page/Main/ContentView/EditorMode/TeachingOffset.h"
#include "RegionPath/Offset.h"
#include "VntLib/Data/Measurement/MeasurementData.h"

namespace app {

class AreaTeachingNotifier;
class LayerDrawRecordNotifier;

// Turns live scans into the outline of the current polygon region: every N-th scan of the taught
// layer becomes points, points outside the teaching area are pulled back to its edge, the method
// brings the outline nearer to the sensor, successive scans are merged, points nearer than the
// minimum range are dropped and, when asked, the point count is reduced. The outline, closed by
// the sensor origin, replaces the region's vertex list without an undo entry (the operation that
// ends teaching makes the whole run one undo step).
class AreaTeaching {
public:
    // The stored teaching preferences, as the settings dialog leaves them.
    struct Settings {
        std::string methodName;
        double methodValue = 0.0;
        std::string mergeName;
        bool doSimplify = false;
        // Steps per scan point: the stored "grouping" on a Bluetooth link, else 1.
        int grouping = 1;
    };

    AreaTeaching(AreaTeachingNotifier& state, LayerDrawRecordNotifier& model);

    // Loads the teaching state for the page's current area, layer and region. False (nothing
    // loaded) when that region is not a polygon or free region.
    bool setTeachingSettings(const Settings& settings);

    // Teaches one scan; scans of other layers and scans between taught ones are ignored.
    void teach(const qor::MeasurementData& scan);

    // The corners' first and last scan step, given the front step and the angle x of one step.
    static std::pair<int, int> stepRange(const std::vector<qor::Offset>& corners, int frontStep, double x);

    // Whether the closed polygon through the points contains p (even-odd rule).
    static bool pathContains(const std::vector<qor::Offset>& path, qor::Offset p);

private:
    std::vector<qor::Offset> _rangeToOffset(const qor::MeasurementData& scan, std::vector<double>& directions) const;
    std::vector<TeachingOffset> _getFilteredOffsets(const std::vector<qor::Offset>& points) const;
    qor::Offset _calcIntersection(qor::Offset p) const;
    std::vector<qor::Offset> _applyTeachingMethod(const std::vector<TeachingOffset>& points,
                                                  const std::vector<double>& directions) const;
    std::vector<qor::Offset> _applyMinimum(const std::vector<qor::Offset>& points);
    std::vector<qor::Offset> _applyAverage(const std::vector<qor::Offset>& points,
                                           const std::vector<double>& directions);
    void _store(const std::vector<qor::Offset>& points);

    AreaTeachingNotifier& _state;
    LayerDrawRecordNotifier& _model;
};

}  // namespace app
