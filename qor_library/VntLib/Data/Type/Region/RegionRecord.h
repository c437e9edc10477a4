#pragma once

// Regions are values that clone.
//
// Ownership: a region is always held through a shared pointer.
//   RegionPtr        = std::shared_ptr<const RegionRecord>  what layers, areas, the edit
//                      history and the clipboards hold; never changed through it.
//   MutableRegionPtr = std::shared_ptr<RegionRecord>        what clone(), empty() and the
//                      shape factories hand out; change it, then store it (it converts to
//                      RegionPtr) in place of the record it came from.
// To edit: auto copy = layerRegion->clone(); copy->modifyVertex(...); layer[i] = copy;
// Records are neither copyable nor assignable (that would slice the shape); clone()
// keeps the class. A polygon's vertex list is shared between a record and its clones
// until one of them changes it (copy on write), so a change is never visible elsewhere.
//
// The read-only views of a record are its const references (const RegionRecord&,
// const RegionArcRecord& ...); the shape is learnt from type() and as<T>() (a checked
// down-cast that gives nullptr for another class). IRotatable is implemented by the
// rectangle, the polygon and the arc.
//
// Plane: millimetres, sensor at (0, 0), +y front, +x right. The origin shift is
// shiftX (forward) and shiftY (to the left); the shifted origin is (−shiftY, shiftX).

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "VntLib/Data/Type/Region/ModifyOperation.h"
#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Data/Type/Region/RegionParameterEnum.h"
#include "VntLib/Data/Type/Region/RegionType.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

class RegionRecord;
using RegionPtr = std::shared_ptr<const RegionRecord>;
using MutableRegionPtr = std::shared_ptr<RegionRecord>;

// The base of all regions: id, region parameters, origin shift and per-step ranges.
// A plain RegionRecord reports the type free and has no shape.
class RegionRecord : public std::enable_shared_from_this<RegionRecord> {
public:
    // The common fields of a region, for building one in a single expression:
    //   RegionRecord base({.id = 2, .onDelay = 100, .shiftX = 50});
    struct Fields {
        int id = 0;
        int hysteresis = 0;
        int offDelay = 0;
        int onDelay = 0;
        RangeList range{};
        int shiftX = 0;
        int shiftY = 0;
    };

    explicit RegionRecord(int id);
    explicit RegionRecord(Fields fields);
    virtual ~RegionRecord() = default;

    RegionRecord(const RegionRecord&) = delete;
    RegionRecord& operator=(const RegionRecord&) = delete;

    // A default record of the class the type asks for (polygon and free: a polygon
    // with the one vertex (0, 0)); parameters 0, no shift, empty range.
    static MutableRegionPtr empty(int id, RegionType type);

    int id() const { return _id; }

    virtual RegionType type() const { return RegionType::free; }

    // The three parameters every record holds (0 should one be missing).
    int onDelay() const;
    int offDelay() const;
    int hysteresis() const;
    void setOnDelay(int value) { setRegionParam(RegionParameterEnum::onDelay, value); }
    void setOffDelay(int value) { setRegionParam(RegionParameterEnum::offDelay, value); }
    void setHysteresis(int value) { setRegionParam(RegionParameterEnum::hysteresis, value); }

    // Inserts or replaces; a replaced key keeps its place in the order.
    void setRegionParam(RegionParameterEnum key, int value);
    // Nothing when the key is absent (the usual case for minDetectSize).
    std::optional<int> getRegionParam(RegionParameterEnum key) const;
    // The keys in insertion order.
    std::vector<RegionParameterEnum> parameterKeys() const;
    // The parameters in insertion order.
    const std::vector<std::pair<RegionParameterEnum, int>>& regionParams() const { return _regionParams; }
    // Empties this record's parameters, then copies the other's in its order.
    void pullMap(const RegionRecord& other);
    // Same number of keys and every key of this record has an equal value in the other.
    bool equalRegionParam(const RegionRecord& other) const;

    int shiftX() const { return _shiftX; }
    int shiftY() const { return _shiftY; }
    // The rectangle and the polygon also move their vertices.
    virtual void setShiftX(int value) { _shiftX = value; }
    virtual void setShiftY(int value) { _shiftY = value; }
    // shiftX or shiftY non-zero.
    bool isDetached() const { return _shiftX != 0 || _shiftY != 0; }
    // The shifted origin in the plane, (−shiftY, shiftX).
    IntPoint shiftOrigin() const { return {IntPoint::saturate(-static_cast<long long>(_shiftY)), _shiftX}; }

    const RangeList& range() const { return _range; }
    void setRange(RangeList range) { _range = std::move(range); }

    // True only for a polygon with at most one vertex and no shift: the empty region.
    virtual bool isDefault() const { return false; }

    // A new record of the same class; the given id replaces the source's in the copy.
    MutableRegionPtr clone(std::optional<int> id = std::nullopt) const;

    // Whether the two records write and save the same: the shape, and for a free region also its
    // per-step ranges, which are what the sensor is sent and what a project file carries beside
    // the outline (an outline in whole millimetres cannot hold near distances, nor far distances
    // that round onto the same point). The ranges of other shapes are made from the shape on
    // every write and are not compared.
    bool equals(const RegionRecord& other) const;
    // The shape alone: equals without the ranges of a free region.
    bool equalsOutline(const RegionRecord& other) const;

    // Changes the shape in place; the base record ignores it.
    virtual void modifyVertex(ModifyOperation operation, int index = 0,
                              std::optional<IntPoint> newPoint = std::nullopt);

    // Checked down-cast to a shape class; nullptr for another class.
    template <class T>
    const T* as() const { return dynamic_cast<const T*>(this); }
    template <class T>
    T* as() { return dynamic_cast<T*>(this); }

protected:
    // Takes the base's fields: id, shifts, range, then pullMap.
    void takeBaseFields(const RegionRecord& base);
    // Base comparison: id, parameters, shifts (not the type, not the range).
    bool equalsBase(const RegionRecord& other) const;
    // The shape comparison of each class; the ranges are never compared here.
    virtual bool equalsShape(const RegionRecord& other) const;
    // Makes the copy of clone(); each class copies its shape onto a new record.
    virtual MutableRegionPtr cloneRecord() const;
    // Stores the shift without moving any vertex.
    void storeShiftX(int value) { _shiftX = value; }
    void storeShiftY(int value) { _shiftY = value; }

private:
    int _id = 0;
    std::vector<std::pair<RegionParameterEnum, int>> _regionParams;
    int _shiftX = 0;
    int _shiftY = 0;
    RangeList _range;
};

}  // namespace qor
