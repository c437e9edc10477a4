/*
 * Builds and copies ratio regions; cloneRecord is overridden so that a clone keeps the ratio type,
 * and passes offset() because the constructor takes none from base.
 */
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"

namespace qor {

RegionRatioRecord::RegionRatioRecord(const RegionRecord& base, int offset)
    : RegionDependentRecord(base, offset) {}

std::shared_ptr<RegionRatioRecord> RegionRatioRecord::empty(int id) {
    return std::make_shared<RegionRatioRecord>(RegionRecord(id));
}

MutableRegionPtr RegionRatioRecord::cloneRecord() const {
    return std::make_shared<RegionRatioRecord>(*this, offset());
}

}  // namespace qor
