/*
 * Implements what regions of different shapes have in common: parameters, shift, ranges, cloning
 * and comparison. clone() goes through the virtual cloneRecord() so that the copy can keep its
 * class, and takeBaseFields() carries the common fields over. equals() likewise rests on the
 * virtual equalsShape() and adds the ranges for free regions. Parameters sit in a small vector
 * searched from the front, in which setRegionParam() keeps each key unique.
 */
#include "VntLib/Data/Type/Region/RegionRecord.h"

#include <algorithm>

#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace qor {

RegionRecord::RegionRecord(int id) : RegionRecord(Fields{.id = id}) {}

RegionRecord::RegionRecord(Fields fields)
    : _id(fields.id), _shiftX(fields.shiftX), _shiftY(fields.shiftY), _range(std::move(fields.range)) {
    // minDetectSize is not seeded here, so getRegionParam() returns nothing for it until it is set
    // or copied in by pullMap().
    _regionParams = {{RegionParameterEnum::onDelay, fields.onDelay},
                     {RegionParameterEnum::offDelay, fields.offDelay},
                     {RegionParameterEnum::hysteresis, fields.hysteresis}};
}

MutableRegionPtr RegionRecord::empty(int id, RegionType type) {
    switch (type) {
        case RegionType::arc: return RegionArcRecord::empty(id);
        case RegionType::rectangle: return RegionRectRecord::empty(id);
        case RegionType::straight: return RegionStraightRecord::empty(id);
        case RegionType::fan: return RegionFanRecord::empty(id);
        case RegionType::ratio: return RegionRatioRecord::empty(id);
        // Free shares the polygon's result, and a value outside the enumeration also ends there,
        // so the switch needs no default.
        case RegionType::polygon:
        case RegionType::free: break;
    }
    return RegionPolygonRecord::empty(id);
}

int RegionRecord::onDelay() const { return getRegionParam(RegionParameterEnum::onDelay).value_or(0); }
int RegionRecord::offDelay() const { return getRegionParam(RegionParameterEnum::offDelay).value_or(0); }
int RegionRecord::hysteresis() const { return getRegionParam(RegionParameterEnum::hysteresis).value_or(0); }

void RegionRecord::setRegionParam(RegionParameterEnum key, int value) {
    for (auto& entry : _regionParams) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    // A new key goes to the end, so parameterKeys() lists it last.
    _regionParams.emplace_back(key, value);
}

std::optional<int> RegionRecord::getRegionParam(RegionParameterEnum key) const {
    for (const auto& entry : _regionParams) {
        if (entry.first == key) return entry.second;
    }
    return std::nullopt;
}

std::vector<RegionParameterEnum> RegionRecord::parameterKeys() const {
    std::vector<RegionParameterEnum> keys;
    keys.reserve(_regionParams.size());
    for (const auto& entry : _regionParams) keys.push_back(entry.first);
    return keys;
}

void RegionRecord::pullMap(const RegionRecord& other) {
    if (&other == this) return;
    _regionParams = other._regionParams;
}

bool RegionRecord::equalRegionParam(const RegionRecord& other) const {
    if (_regionParams.size() != other._regionParams.size()) return false;
    for (const auto& [key, value] : _regionParams) {
        // An absent key yields an empty optional, which never equals an int. With equal counts and
        // unique keys, checking one direction is enough, and insertion order does not matter.
        if (other.getRegionParam(key) != value) return false;
    }
    return true;
}

MutableRegionPtr RegionRecord::clone(std::optional<int> id) const {
    auto copy = cloneRecord();
    // The id is set last because takeBaseFields() copies the source's id: cloning region 2 with id
    // 5 gives 5, and without an argument 2.
    copy->_id = id.value_or(_id);
    return copy;
}

MutableRegionPtr RegionRecord::cloneRecord() const {
    auto copy = std::make_shared<RegionRecord>(_id);
    copy->takeBaseFields(*this);
    return copy;
}

void RegionRecord::takeBaseFields(const RegionRecord& base) {
    _id = base._id;
    _shiftX = base._shiftX;
    _shiftY = base._shiftY;
    _range = base._range;
    pullMap(base);
}

bool RegionRecord::equalsBase(const RegionRecord& other) const {
    return _id == other._id && equalRegionParam(other) && _shiftX == other._shiftX &&
           _shiftY == other._shiftY;
}

bool RegionRecord::equalsShape(const RegionRecord& other) const { return equalsBase(other); }

bool RegionRecord::equalsOutline(const RegionRecord& other) const { return equalsShape(other); }

bool RegionRecord::equals(const RegionRecord& other) const {
    if (!equalsShape(other)) return false;
    // For other types the matching shape already decides, so two equal arcs with different ranges
    // still compare equal.
    return type() != RegionType::free || _range == other._range;
}

void RegionRecord::modifyVertex(ModifyOperation, int, std::optional<IntPoint>) {}

}  // namespace qor
