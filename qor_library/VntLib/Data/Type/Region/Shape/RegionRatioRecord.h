#pragma once

#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

// A dependent region of type ratio: only its offset.
class RegionRatioRecord : public RegionDependentRecord {
public:
    explicit RegionRatioRecord(const RegionRecord& base, int offset = 0);

    static std::shared_ptr<RegionRatioRecord> empty(int id);

    RegionType type() const override { return RegionType::ratio; }

protected:
    MutableRegionPtr cloneRecord() const override;
};

}  // namespace qor
