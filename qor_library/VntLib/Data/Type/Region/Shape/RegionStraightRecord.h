#pragma once

#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

// A dependent region of type straight: only its offset.
class RegionStraightRecord : public RegionDependentRecord {
public:
    explicit RegionStraightRecord(const RegionRecord& base, int offset = 0);

    static std::shared_ptr<RegionStraightRecord> empty(int id);

    RegionType type() const override { return RegionType::straight; }

protected:
    MutableRegionPtr cloneRecord() const override;
};

}  // namespace qor
