/*
 * Works out how far a fan may reach within the shape left by the regions before it. get picks the
 * case from the ancestor types, nearest first, and its order of tests matters: a ratio that
 * follows a fan or an arc must not fall into the straight-or-ratio case. That case splits again.
 * Behind an arc, a ray from the origin is cut at the previous region's height; behind another
 * independent region, the whole outline is cut there and its largest distance taken.
 */
#include "AreaPoints/GetYMaxOfFanType.h"

#include <algorithm>
#include <vector>

#include "VntLib/Utility/Line.h"
#include "VntLib/Utility/ListPointExtension.h"
#include "VntLib/Utility/PointExtension.h"

namespace qor {

namespace {
// Skips the run of ratios directly before the region. The returned pointer leads into meta and
// must not be used after it.
const AncestorNode* firstNonRatioAncestor(const LayerMeta& meta) {
    for (const auto& node : meta.ancestors()) {
        if (node.type != RegionType::ratio) return &node;
    }
    return nullptr;
}

bool isPolygonLike(RegionType type) {
    return type == RegionType::polygon || type == RegionType::free || type == RegionType::rectangle;
}

int nonNegative(int value) { return std::max(0, value); }
}  // namespace

int GetYMaxOfFanType::get(const LayerMeta& meta) {
    // previousY belongs to the region directly before, so in the order fan, ratio, fan the limit
    // is the ratio's offset and not the first fan's.
    if (areDescendentsSpecifiedType(meta, RegionType::fan)) return nonNegative(meta.previousY());
    if (areDescendentsSpecifiedType(meta, RegionType::arc)) return arcType(meta);
    const auto previous = meta.previousType();
    if (previous == RegionType::ratio || previous == RegionType::straight) return straightOrRatio(meta);
    // getMaxOffset goes by the region's own type, so meta has to describe a fan for this to be the
    // fan's limit.
    return meta.getMaxOffset();
}

bool GetYMaxOfFanType::areDescendentsSpecifiedType(const LayerMeta& meta, RegionType type) {
    const AncestorNode* node = firstNonRatioAncestor(meta);
    return node != nullptr && node->type == type;
}

int GetYMaxOfFanType::arcType(const LayerMeta& meta) {
    if (meta.previousType() == RegionType::arc) return meta.getMaxOffset();
    const AncestorNode* arc = meta.closestIndependentRegion();
    if (arc == nullptr || arc->vertices.empty()) return 0;
    const int m = LayerMeta::computeArcMaxOffset(*arc);
    // m is the divisor below, so zero and negative limits end here.
    if (m < 1) return 0;
    // The previous height over the arc's own limit is the scale for the arc's length. End points
    // (4000, 3000) and (3000, 4000) give m = 4000; with the first in front and a previous height
    // of 2000 the result is 5000 * 2000 / 4000 = 2500.
    const double scaled = PointExtension::length(arc->vertices.front()) * meta.previousY() / m;
    return nonNegative(IntPoint::roundCoordinate(scaled));
}

int GetYMaxOfFanType::straightOrRatio(const LayerMeta& meta) {
    const AncestorNode* independent = meta.closestIndependentRegion();
    if (independent == nullptr || independent->type != RegionType::arc) {
        return _computeMaxDistWithIndependentDependent(meta);
    }
    const auto p = _computeIntersectionArcWithStraight(meta);
    return nonNegative(p ? PointExtension::distance(*p) : meta.previousY());
}

int GetYMaxOfFanType::_computeMaxDistWithIndependentDependent(const LayerMeta& meta) {
    const AncestorNode* independent = meta.closestIndependentRegion();
    if (independent == nullptr) return 0;
    const std::vector<IntPoint> vertices(independent->vertices.begin(), independent->vertices.end());
    // Starting at the origin gives the first edge a low end, so a rising edge is found even when
    // the first vertex is already above the cut.
    std::vector<IntPoint> outline{{0, 0}};
    for (const auto& p : ListPointExtension::sortByAngle(vertices)) outline.push_back(p);

    // A ratio right after the polygon scales the polygon's outline to its own height.
    const AncestorNode* ratio = _lookUpRatioWhoseAncestorIsPolyOrRect(meta);
    const auto maxY = ListPointExtension::getMaxYValue(vertices);
    if (ratio != nullptr && !ratio->vertices.empty() && ratio->vertices.front().y > 0 && maxY && *maxY > 0) {
        // A ratio at 1500 behind a shape 3000 high gives k = 0.5, so (2000, 3000) becomes (1000,
        // 1500).
        const double k = static_cast<double>(ratio->vertices.front().y) / *maxY;
        for (auto& p : outline) p = IntPoint::rounded(p.x * k, p.y * k);
    }

    const int y0 = meta.previousY();
    const std::size_t n = outline.size();
    std::optional<std::size_t> i;
    for (std::size_t k = 1; k < n; ++k) {
        // An edge that ends at y0 counts, one that starts there does not. A horizontal edge never
        // matches, so the line through the match does cross y0.
        if (outline[k - 1].y < y0 && y0 <= outline[k].y) {
            i = k;
            break;
        }
    }
    // No edge rises to the cut, for example when y0 is 3500 and the outline is 3000 high.
    if (!i) return 0;
    std::size_t j = 0;
    // Searching from the far end finds the last falling edge, so dips between the first rise and
    // the last fall are ignored.
    for (std::size_t k = n - 1; k-- > 0;) {
        if (outline[k].y >= y0 && y0 > outline[k + 1].y) {
            j = k;
            break;
        }
    }
    // Since i was found, the outline has at least two points and j + 1 stays in bounds.
    const IntPoint p1 = Line(outline[*i - 1], outline[*i]).getIntersectionPointWithY(y0);
    const IntPoint p2 = Line(outline[j], outline[j + 1]).getIntersectionPointWithY(y0);

    // Points from the first rise to the last fall give way to the two crossings. With (0, 0),
    // (1000, 0), (1000, 2000), (-1000, 2000), (-1000, 0) and y0 = 1500, i is 2 and j is 3, and the
    // two upper corners become (1000, 1500) and (-1000, 1500).
    std::vector<IntPoint> cut(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(*i));
    cut.push_back(p1);
    cut.push_back(p2);
    cut.insert(cut.end(), outline.begin() + static_cast<std::ptrdiff_t>(j + 1), outline.end());
    return nonNegative(ListPointExtension::getMaxDistance(cut).value_or(0));
}

const AncestorNode* GetYMaxOfFanType::_lookUpRatioWhoseAncestorIsPolyOrRect(const LayerMeta& meta) {
    const AncestorNode* ratio = nullptr;
    for (const auto& node : meta.ancestors()) {
        if (node.type == RegionType::straight) {
            // A straight is accepted only between the ratio and the fan. Nearest first, straight,
            // ratio, rectangle yields the ratio, while ratio, straight, rectangle yields none.
            if (ratio != nullptr) return nullptr;
            continue;
        }
        if (node.type == RegionType::ratio) {
            // Of several ratios the one nearest to the fan is kept.
            if (ratio == nullptr) ratio = &node;
            continue;
        }
        return isPolygonLike(node.type) ? ratio : nullptr;
    }
    return nullptr;
}

const AncestorNode* GetYMaxOfFanType::_lookUpStraightShape(const LayerMeta& meta) {
    const AncestorNode* nonRatio = firstNonRatioAncestor(meta);
    if (nonRatio == nullptr || nonRatio->type != RegionType::straight) return nullptr;
    // This is the nearest region, not always the straight itself: when ratios follow the straight,
    // the caller cuts at the last ratio's height.
    return &meta.ancestors().front();
}

std::optional<IntPoint> GetYMaxOfFanType::_computeIntersectionArcWithStraight(const LayerMeta& meta) {
    const AncestorNode* straight = _lookUpStraightShape(meta);
    if (straight == nullptr || straight->vertices.empty()) return std::nullopt;
    const AncestorNode* arc = meta.closestIndependentRegion();
    if (arc == nullptr || arc->type != RegionType::arc || arc->vertices.empty()) return std::nullopt;

    const IntPoint first = arc->vertices.front();
    const IntPoint last = arc->vertices.back();
    const bool firstLower = first.y < last.y;
    const IntPoint s = firstLower ? first : last;
    const IntPoint o = firstLower ? last : first;

    IntPoint u = s;
    // A lower end point below the x axis or at the origin gives no usable ray, so the other end
    // takes its place; if that is below the axis too, the limit collapses to the origin.
    if (s.y < 0 || s == IntPoint{0, 0}) {
        if (o.y < 0) return IntPoint{0, 0};
        u = o;
    }
    const int y = straight->vertices.front().y;
    // A cut above the lower end point keeps the chosen end point whole. For (4000, 3000) and
    // (3000, 4000), a height of 3500 returns (4000, 3000), while 1500 cuts the ray at (2000,
    // 1500).
    if (s.y < y) return u;
    return Line({0, 0}, u).getIntersectionPointWithY(y);
}

}  // namespace qor
