/*
 * Builds and copies fan regions; cloneRecord is overridden so that a clone stays a fan, and passes
 * offset() because the constructor takes none from base.
 */
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"

namespace qor {

RegionFanRecord::RegionFanRecord(const RegionRecord& base, int offset)
    : RegionDependentRecord(base, offset) {}

std::shared_ptr<RegionFanRecord> RegionFanRecord::empty(int id) {
    return std::make_shared<RegionFanRecord>(RegionRecord(id));
}

MutableRegionPtr RegionFanRecord::cloneRecord() const {
    return std::make_shared<RegionFanRecord>(*this, offset());
}

}  // namespace qor
