/*
 * Keeps one number, the offset, on top of the base fields, and bases vertex edits and comparison
 * on it; the constructor takes no offset from base, so cloneRecord must hand over its own.
 */
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

RegionDependentRecord::RegionDependentRecord(const RegionRecord& base, int offset)
    : RegionRecord(base.id()), _offset(offset) {
    takeBaseFields(base);
}

std::shared_ptr<RegionDependentRecord> RegionDependentRecord::empty(int id) {
    return std::make_shared<RegionDependentRecord>(RegionRecord(id));
}

MutableRegionPtr RegionDependentRecord::cloneRecord() const {
    return std::make_shared<RegionDependentRecord>(*this, _offset);
}

bool RegionDependentRecord::equalsShape(const RegionRecord& other) const {
    const RegionType otherType = other.type();
    // Comparing the types first keeps a fan from equalling a straight record with the same offset.
    if (!isDependentType(otherType) || otherType != type()) return false;
    const auto* dependent = other.as<RegionDependentRecord>();
    return dependent != nullptr && equalsBase(other) && _offset == dependent->_offset;
}

void RegionDependentRecord::modifyVertex(ModifyOperation operation, int, std::optional<IntPoint> newPoint) {
    switch (operation) {
        case ModifyOperation::replace:
            // A point (120, 35) sets the offset to 35; without a point the offset stays.
            if (newPoint) _offset = newPoint->y;
            break;
        case ModifyOperation::remove:
            _offset = 0;
            break;
        case ModifyOperation::add:
            break;
    }
}

}  // namespace qor
