/*
 * Keeps an outline in a copy-on-write vertex list and works out from its size and a mark whether
 * the region is a polygon or free. A clone shares the list; modifyVertex goes through ownVertices,
 * which copies a shared list first, while the shift setters swap in a new one. The vertices
 * include the shift, so both must change together.
 */
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

#include <numbers>

#include "VntLib/Utility/PointNumExtension.h"

namespace qor {

RegionPolygonRecord::RegionPolygonRecord(const RegionRecord& base, std::vector<IntPoint> vertices)
    : RegionRecord(base.id()), _vertices(std::make_shared<std::vector<IntPoint>>(std::move(vertices))) {
    takeBaseFields(base);
}

std::shared_ptr<RegionPolygonRecord> RegionPolygonRecord::empty(int id) {
    return std::make_shared<RegionPolygonRecord>(RegionRecord(id));
}

MutableRegionPtr RegionPolygonRecord::cloneRecord() const {
    auto copy = std::make_shared<RegionPolygonRecord>(*this, std::vector<IntPoint>{});
    copy->_vertices = _vertices;  // shared until one of the two changes it
    copy->_readAsFree = _readAsFree;
    return copy;
}

RegionType RegionPolygonRecord::type() const {
    // 30 vertices still make a polygon, 31 a free region; the mark makes any count free.
    return _vertices->size() > maxPolygonVertices || _readAsFree ? RegionType::free : RegionType::polygon;
}

bool RegionPolygonRecord::isDefault() const {
    return type() == RegionType::polygon && _vertices->size() <= 1 && !isDetached();
}

bool RegionPolygonRecord::equalsShape(const RegionRecord& other) const {
    if (other.type() != type()) return false;
    const auto* polygon = other.as<RegionPolygonRecord>();
    return polygon != nullptr && equalsBase(other) && *_vertices == *polygon->_vertices;
}

std::vector<IntPoint>& RegionPolygonRecord::ownVertices() {
    if (_vertices.use_count() > 1) {
        _vertices = std::make_shared<std::vector<IntPoint>>(*_vertices);
    }
    return *_vertices;
}

void RegionPolygonRecord::modifyVertex(ModifyOperation operation, int index, std::optional<IntPoint> newPoint) {
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < _vertices->size();
    // An outline edited is drawn: with 30 points or fewer it is a polygon.
    _readAsFree = false;
    switch (operation) {
        case ModifyOperation::add:
            if (!newPoint) return;
            ownVertices().push_back(*newPoint);
            // The size is taken after the append, so the 31st point is moved with the rest: with
            // shiftX 100, a y of 250 becomes 150.
            if (_vertices->size() > maxPolygonVertices) {
                // A free region is never detached: move the vertices back by the shift.
                setShiftX(0);
                setShiftY(0);
            }
            return;
        case ModifyOperation::remove:
            if (!inside) return;
            // The first call parts the list from any clone; the second then returns that same
            // list, so the iterator belongs to the list being erased from.
            ownVertices().erase(ownVertices().begin() + index);
            return;
        case ModifyOperation::replace:
            if (!inside || !newPoint) return;
            ownVertices()[static_cast<std::size_t>(index)] = *newPoint;
            return;
    }
}

void RegionPolygonRecord::setShiftX(int value) {
    // The points still contain the old shift, so it is read before storeShiftX replaces it: going
    // from 100 to 30 takes y 500 to 430.
    const int old = shiftX();
    if (value != old) _readAsFree = false;
    auto moved = std::make_shared<std::vector<IntPoint>>(*_vertices);
    for (auto& p : *moved) p.y = IntPoint::saturate(static_cast<long long>(p.y) - old + value);
    _vertices = std::move(moved);
    storeShiftX(value);
}

void RegionPolygonRecord::setShiftY(int value) {
    const int old = shiftY();
    if (value != old) _readAsFree = false;
    auto moved = std::make_shared<std::vector<IntPoint>>(*_vertices);
    // The sign is opposite to setShiftX: raising shiftY from 0 to 40 takes x 100 to 60.
    for (auto& p : *moved) p.x = IntPoint::saturate(static_cast<long long>(p.x) + old - value);
    _vertices = std::move(moved);
    storeShiftY(value);
}

MutableRegionPtr RegionPolygonRecord::rotate(double degrees) {
    if (degrees == 0.0 || type() == RegionType::free) {
        // A polygon not owned by a shared_ptr, such as the local one in RegionRectRecord::rotate,
        // locks to null and gives a clone instead.
        if (auto self = weak_from_this().lock()) return self;
        return clone();
    }
    const double theta = degrees * std::numbers::pi / 180;
    auto r = std::static_pointer_cast<RegionPolygonRecord>(clone());
    const std::vector<IntPoint> source = *_vertices;
    // The shift goes first because its setters move the vertices of r; the loop then overwrites
    // each with its turned source point. A turned origin (-40, 100) gives shiftX 100 and shiftY
    // 40.
    if (isDetached()) {
        const IntPoint o = PointNumExtension::rotateRadAsInt(shiftOrigin(), theta);
        r->setShiftX(o.y);
        r->setShiftY(IntPoint::saturate(-static_cast<long long>(o.x)));
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        r->modifyVertex(ModifyOperation::replace, static_cast<int>(i),
                        PointNumExtension::rotateRadAsInt(source[i], theta));
    }
    return r;
}

}  // namespace qor
