/*
 * Maps a region type to the parser for its shape part. RegionParser uses it in both directions, so
 * a type added here is both read and written by the same class.
 */
#include "VntLib/Controller/AreaCommand/RegionTypeParserFactory.h"

#include "VntLib/Controller/AreaCommand/RegionArcParser.h"
#include "VntLib/Controller/AreaCommand/RegionFanParser.h"
#include "VntLib/Controller/AreaCommand/RegionFreeParser.h"
#include "VntLib/Controller/AreaCommand/RegionPolygonParser.h"
#include "VntLib/Controller/AreaCommand/RegionRatioParser.h"
#include "VntLib/Controller/AreaCommand/RegionRectParser.h"
#include "VntLib/Controller/AreaCommand/RegionStraightParser.h"

namespace qor {

const RegionTypeParser& RegionTypeParserFactory::create(RegionType type) {
    // Function-local statics are built once, on the first call, and stay alive until program exit,
    // so callers may keep the reference. Sharing them works because the parsers hold no state.
    static const RegionFreeParser free;
    static const RegionPolygonParser polygon;
    static const RegionArcParser arc;
    static const RegionRectParser rect;
    static const RegionStraightParser straight;
    static const RegionFanParser fan;
    static const RegionRatioParser ratio;
    switch (type) {
        case RegionType::free: return free;
        case RegionType::polygon: return polygon;
        case RegionType::arc: return arc;
        case RegionType::rectangle: return rect;
        case RegionType::straight: return straight;
        case RegionType::fan: return fan;
        case RegionType::ratio: return ratio;
    }
    // Reached for a value that matches no case; it is then treated as having no shape part.
    return free;
}

}  // namespace qor
