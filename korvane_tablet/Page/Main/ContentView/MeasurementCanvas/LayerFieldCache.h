#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPainterPath>

#include "Page/Main/ContentView/AreaDrawData/LayerRangeCache.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionModel.h"
#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

// The field each region of a layer gives the sensor, as the canvases and the previews draw it
// (DrawablePath::stepField of the ranges that are written, LayerRangeCache), kept between calls:
// a region whose ranges and step geometry are those its kept field was drawn from keeps that
// field. A drag of one region thus computes and draws that region (and those that follow it)
// anew, and the others not at all.
class LayerFieldCache {
public:
    class Field {
    public:
        Field(std::shared_ptr<const RegionModel::StepSource> source, QPainterPath path)
            : _source(std::move(source)), _path(std::move(path)) {}
        // The geometry and ranges the field was drawn from.
        const std::shared_ptr<const RegionModel::StepSource>& source() const { return _source; }
        const QPainterPath& path() const { return _path; }
        // PreviewPathGeneratorUtility::pathMaxDistance of the path, worked out at the first call.
        double reach() const;

    private:
        std::shared_ptr<const RegionModel::StepSource> _source;
        QPainterPath _path;
        mutable std::optional<double> _reach;
    };

    // One field per region of the layer, in region order.
    const std::vector<Field>& fields(const qor::VntInformation& information, const qor::LayerRecord& layer);
    // How many fields the last call drew anew.
    int lastDrawn() const { return _lastDrawn; }

private:
    LayerRangeCache _ranges;
    std::vector<Field> _fields;
    int _lastDrawn = 0;
};

}  // namespace app
