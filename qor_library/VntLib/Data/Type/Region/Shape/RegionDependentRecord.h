#pragma once

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

// A region whose outline comes from the region before it; it stores only its
// offset (mm). A plain dependent record reports free and equals no record; the
// shapes are RegionStraightRecord, RegionFanRecord and RegionRatioRecord.
class RegionDependentRecord : public RegionRecord {
public:
    explicit RegionDependentRecord(const RegionRecord& base, int offset = 0);

    static std::shared_ptr<RegionDependentRecord> empty(int id);

    int offset() const { return _offset; }
    void setOffset(int value) { _offset = value; }

    // replace with a point: offset = its y; remove: offset = 0; add: nothing.
    void modifyVertex(ModifyOperation operation, int index = 0,
                      std::optional<IntPoint> newPoint = std::nullopt) override;

protected:
    bool equalsShape(const RegionRecord& other) const override;
    MutableRegionPtr cloneRecord() const override;

private:
    int _offset = 0;
};

}  // namespace qor
