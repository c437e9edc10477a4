/*
 * Turns the range lists of a layer into drawn fields, redrawing only a region whose step geometry
 * or ranges differ from those kept at the same index.
 */
#include "Page/Main/ContentView/MeasurementCanvas/LayerFieldCache.h"

#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/PreviewPathGeneratorUtility.h"
#include "RegionPath/StepRangeGeometry.h"

namespace app {

double LayerFieldCache::Field::reach() const {
    if (!_reach) _reach = PreviewPathGeneratorUtility::pathMaxDistance(_path);
    return *_reach;
}

const std::vector<LayerFieldCache::Field>& LayerFieldCache::fields(const qor::VntInformation& information,
                                                                   const qor::LayerRecord& layer) {
    const std::vector<qor::RangeList>& ranges = _ranges.ranges(information, layer);
    const qor::StepRangeGeometry geometry(information);
    std::vector<Field> fields;
    fields.reserve(ranges.size());
    _lastDrawn = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i < _fields.size()) {
            // Matching is by position: when region 0 is removed, old region 1 is compared with the
            // field kept for index 0 and is normally redrawn.
            const RegionModel::StepSource& kept = *_fields[i].source();
            if (kept.geometry == geometry && kept.ranges == ranges[i]) {
                // The copy carries along a reach that was already worked out.
                fields.push_back(_fields[i]);
                continue;
            }
        }
        ++_lastDrawn;
        fields.emplace_back(std::make_shared<const RegionModel::StepSource>(RegionModel::StepSource{geometry, ranges[i]}),
                            DrawablePath::stepField(geometry, ranges[i]));
    }
    // Replaces the list behind the reference returned earlier, so element references from a
    // previous call do not survive this one.
    _fields = std::move(fields);
    return _fields;
}

}  // namespace app
