/*
 * Builds and copies straight regions; cloneRecord is overridden so that a clone keeps the straight
 * type, and passes offset() because the constructor takes none from base.
 */
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace qor {

RegionStraightRecord::RegionStraightRecord(const RegionRecord& base, int offset)
    : RegionDependentRecord(base, offset) {}

std::shared_ptr<RegionStraightRecord> RegionStraightRecord::empty(int id) {
    return std::make_shared<RegionStraightRecord>(RegionRecord(id));
}

MutableRegionPtr RegionStraightRecord::cloneRecord() const {
    return std::make_shared<RegionStraightRecord>(*this, offset());
}

}  // namespace qor
