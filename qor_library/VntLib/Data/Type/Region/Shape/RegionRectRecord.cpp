/*
 * Stores a rectangle as two opposite corners and derives the other two when needed. Moving a
 * derived corner therefore changes one coordinate of each stored corner, and a shift change moves
 * both stored corners. A turned rectangle no longer fits two corners, so rotate collects the
 * corners and the origin into a RegionPolygonRecord and lets that do the turning.
 */
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

#include <set>
#include <vector>

#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Utility/PointNumExtension.h"

namespace qor {

RegionRectRecord::RegionRectRecord(const RegionRecord& base, IntPoint vertex1, IntPoint vertex2)
    : RegionRecord(base.id()), _vertex1(vertex1), _vertex2(vertex2) {
    takeBaseFields(base);
}

std::shared_ptr<RegionRectRecord> RegionRectRecord::empty(int id) {
    return std::make_shared<RegionRectRecord>(RegionRecord(id));
}

MutableRegionPtr RegionRectRecord::cloneRecord() const {
    return std::make_shared<RegionRectRecord>(*this, _vertex1, _vertex2);
}

bool RegionRectRecord::equalsShape(const RegionRecord& other) const {
    if (other.type() != RegionType::rectangle) return false;
    const auto* rect = other.as<RegionRectRecord>();
    return rect != nullptr && equalsBase(other) && _vertex1 == rect->_vertex1 && _vertex2 == rect->_vertex2;
}

void RegionRectRecord::modifyVertex(ModifyOperation operation, int index, std::optional<IntPoint> newPoint) {
    if (operation != ModifyOperation::replace || !newPoint) return;
    const IntPoint p = *newPoint;
    switch (index) {
        case 0:
            _vertex1 = p;
            break;
        case 1:
            // With corners (0, 0) and (10, 20), moving corner 1 from (0, 20) to (3, 25) gives (3,
            // 0) and (10, 25); corners 0 and 2 keep one coordinate each.
            _vertex1 = {p.x, _vertex1.y};
            _vertex2 = {_vertex2.x, p.y};
            break;
        case 2:
            _vertex2 = p;
            break;
        case 3:
            _vertex1 = {_vertex1.x, p.y};
            _vertex2 = {p.x, _vertex2.y};
            break;
        default:
            break;
    }
}

void RegionRectRecord::setShiftX(int value) {
    // The corners already contain the old shift, so it must be read before storeShiftX replaces
    // it.
    const int old = shiftX();
    _vertex1.y = IntPoint::saturate(static_cast<long long>(_vertex1.y) - old + value);
    _vertex2.y = IntPoint::saturate(static_cast<long long>(_vertex2.y) - old + value);
    storeShiftX(value);
}

void RegionRectRecord::setShiftY(int value) {
    const int old = shiftY();
    _vertex1.x = IntPoint::saturate(static_cast<long long>(_vertex1.x) + old - value);
    _vertex2.x = IntPoint::saturate(static_cast<long long>(_vertex2.x) + old - value);
    storeShiftY(value);
}

namespace {
int quadrant(const IntPoint& p) {
    constexpr double eps = -1e-10;
    // Coordinates are whole numbers, so the small tolerance only lets 0 count as positive: (0, -5)
    // is in quadrant 4.
    const bool xPositive = p.x >= eps;
    const bool yPositive = p.y >= eps;
    if (xPositive && yPositive) return 1;
    if (!xPositive && yPositive) return 2;
    if (!xPositive && !yPositive) return 3;
    return 4;
}

// Exact for every distance of the sensor plane; never overflows.
double squaredDistance(const IntPoint& a, const IntPoint& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

MutableRegionPtr RegionRectRecord::rotate(double degrees) {
    auto r = clone();
    const IntPoint o = isDetached() ? shiftOrigin() : IntPoint{0, 0};
    std::vector<IntPoint> corners = {_vertex1, _vertex2, {_vertex1.x, _vertex2.y}, {_vertex2.x, _vertex1.y}};
    std::set<int> quadrants;
    for (const auto& c : corners) quadrants.insert(quadrant(c));
    corners.push_back(o);

    // True when o lies in line with no edge and the corners spread over several quadrants: (-100,
    // 50) and (200, 300) around (0, 0) touch quadrants 1 and 2, so all five points stay.
    const bool apartFromOrigin = o.x != _vertex1.x && o.x != _vertex2.x && o.y != _vertex1.y &&
                                 o.y != _vertex2.y && quadrants.size() > 1;
    const bool cornerAtOrigin = _vertex1 == o || _vertex2 == o;
    if (!apartFromOrigin && !cornerAtOrigin) {
        // Drop the corner nearest to the origin: it lies inside the fan from o.
        IntPoint nearest = _vertex1;
        double best = squaredDistance(_vertex1, o);
        for (const auto& p : corners) {
            // The list already holds o, whose distance 0 would otherwise win. For (100, 100) and
            // (300, 400) with o at (0, 0), the squared distances are 20000, 250000, 170000 and
            // 100000, so (100, 100) is dropped.
            if (p == o) continue;
            const double d = squaredDistance(p, o);
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        for (auto it = corners.begin(); it != corners.end(); ++it) {
            if (*it == nearest) {
                corners.erase(it);
                // Only one entry goes, even if a flat rectangle holds the same corner twice; the
                // erase also invalidates the iterator, so the loop must end here.
                break;
            }
        }
    }
    // This polygon is local, so a turn by 0 returns a clone of it, not the object itself; the
    // result is a polygon even then.
    RegionPolygonRecord polygon(*r, std::move(corners));
    return polygon.rotate(degrees);
}

}  // namespace qor
