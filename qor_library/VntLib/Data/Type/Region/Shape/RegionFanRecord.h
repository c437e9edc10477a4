#pragma once

#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

// A dependent region of type fan: only its offset.
class RegionFanRecord : public RegionDependentRecord {
public:
    explicit RegionFanRecord(const RegionRecord& base, int offset = 0);

    static std::shared_ptr<RegionFanRecord> empty(int id);

    RegionType type() const override { return RegionType::fan; }

protected:
    MutableRegionPtr cloneRecord() const override;
};

}  // namespace qor
