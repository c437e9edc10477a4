#pragma once

#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// A rectangle given by two opposite corners, absolute plane points (shift included).
// Corner indices of modifyVertex: 0 = vertex1, 1 = (vertex1.x, vertex2.y),
// 2 = vertex2, 3 = (vertex2.x, vertex1.y).
class RegionRectRecord : public RegionRecord, public IRotatable {
public:
    explicit RegionRectRecord(const RegionRecord& base, IntPoint vertex1 = {}, IntPoint vertex2 = {});

    static std::shared_ptr<RegionRectRecord> empty(int id);

    RegionType type() const override { return RegionType::rectangle; }

    const IntPoint& vertex1() const { return _vertex1; }
    const IntPoint& vertex2() const { return _vertex2; }
    void setVertex1(IntPoint p) { _vertex1 = p; }
    void setVertex2(IntPoint p) { _vertex2 = p; }

    // Only replace with a point does anything (see the corner indices above).
    void modifyVertex(ModifyOperation operation, int index = 0,
                      std::optional<IntPoint> newPoint = std::nullopt) override;
    // Move both corners: y − old + new for shiftX, x + old − new for shiftY.
    void setShiftX(int value) override;
    void setShiftY(int value) override;
    // A polygon turned about (0, 0).
    MutableRegionPtr rotate(double degrees) override;

protected:
    bool equalsShape(const RegionRecord& other) const override;
    MutableRegionPtr cloneRecord() const override;

private:
    IntPoint _vertex1;
    IntPoint _vertex2;
};

}  // namespace qor
