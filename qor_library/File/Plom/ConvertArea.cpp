#include "File/Plom/ConvertArea.h"

#include "File/Plom/FileAreaRecord.h"
#include "File/Plom/MakeRegionOf.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace qor {

MutableRegionPtr ConvertArea::logToRecord(std::string_view line, int index, bool multiLayer) {
    const FileAreaRecord record = FileAreaRecord::fromLine(line);
    if (record.points.empty() || !record.type) {
        return RegionPolygonRecord::empty(index);
    }
    const RegionRecord base = record.import(index, multiLayer);
    const int offset = record.points.front().y;
    switch (*record.type) {
        case RegionType::arc:
            return MakeRegionOf::arc(base, record.shape, record.points);
        case RegionType::rectangle:
            return MakeRegionOf::rectangle(base, record.points);
        case RegionType::polygon:
        case RegionType::free: {
            // The ranges it was saved with, which only a free region's line carries (also one whose
            // outline has so few points that its type reads as a polygon); range completion keeps
            // them while the outline is still the one made of them.
            MutableRegionPtr region = MakeRegionOf::polygon(base, record.points);
            if (record.ranges) {
                region->setRange(*record.ranges);
                if (auto* polygon = dynamic_cast<RegionPolygonRecord*>(region.get())) polygon->markFree();
            }
            return region;
        }
        case RegionType::fan:
            return std::make_shared<RegionFanRecord>(base, offset);
        case RegionType::straight:
            return std::make_shared<RegionStraightRecord>(base, offset);
        case RegionType::ratio:
            return std::make_shared<RegionRatioRecord>(base, offset);
    }
    return RegionPolygonRecord::empty(index);
}

}  // namespace qor
