/*
 * Builds painter paths from sensor geometry, whose y axis points up while the screen's points
 * down, so y is negated on the way. Region paths are converted recursively through their boolean
 * operations. Step ranges become outlines, one closed contour per run of neighbouring steps that
 * hold a range. The uncovered field first splits each step's range into its remaining parts and
 * then draws them through the same step outline code.
 */
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace drawable_path_detail {

// Each contour becomes a closed subpath of its own; a point (100, 50) lands at (100, -50). A cubic
// piece holds two control points and an end point and starts where the previous one ended, so the
// order of the pieces matters.
void appendContours(QPainterPath& out, const std::vector<qor::PathContour>& contours) {
    for (const auto& contour : contours) {
        out.moveTo(contour.start.dx, -contour.start.dy);
        for (const auto& segment : contour.segments) {
            if (segment.kind() == qor::PathSegment::Kind::line) {
                out.lineTo(segment.to().dx, -segment.to().dy);
                continue;
            }
            for (const auto& piece : segment.cubicApproximation()) {
                out.cubicTo(piece[0].dx, -piece[0].dy, piece[1].dx, -piece[1].dy, piece[2].dx, -piece[2].dy);
            }
        }
        out.closeSubpath();
    }
}

// Converts the operands first and then combines them. A node that names an operation but lacks an
// operand is drawn from its own contours alone.
QPainterPath convert(const qor::RegionPath& path) {
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    if (path.operation() != qor::RegionPath::Operation::none && path.left() && path.right()) {
        const QPainterPath a = convert(*path.left());
        const QPainterPath b = convert(*path.right());
        switch (path.operation()) {
        case qor::RegionPath::Operation::unite: result = a.united(b); break;
        case qor::RegionPath::Operation::intersect: result = a.intersected(b); break;
        case qor::RegionPath::Operation::subtract: result = a.subtracted(b); break;
        case qor::RegionPath::Operation::none: break;
        }
        // Contours of the node itself are added after the operation, so a subtraction does not cut
        // into them.
        if (!path.contours().empty()) {
            QPainterPath own;
            own.setFillRule(Qt::WindingFill);
            appendContours(own, path.contours());
            result = result.united(own);
        }
        return result;
    }
    appendContours(result, path.contours());
    return result;
}

// The square of the distance of p from the segment a-b.
double squaredDistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // Clamping keeps the foot point on the segment: for (0, 0)-(10, 0) and p = (13, 4), t is 1.3,
    // becomes 1, and the result is 9 + 16 = 25. A segment without length leaves t at 0 and
    // measures to a.
    if (lengthSquared > 0) t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lengthSquared, 0.0, 1.0);
    const double ex = p.x() - (a.x() + t * dx);
    const double ey = p.y() - (a.y() + t * dy);
    return ex * ex + ey * ey;
}

// Appends the points of a polyline that a straight run cannot stand in for: a point within
// `tolerance` of the segment between the points kept before and after it is left out (by
// halving, Douglas-Peucker); the first and the last point stay.
void appendSimplified(const std::vector<QPointF>& points, double tolerance, std::vector<QPointF>& out) {
    if (points.size() <= 2) {
        out.insert(out.end(), points.begin(), points.end());
        return;
    }
    std::vector<char> keep(points.size(), 0);
    keep.front() = 1;
    keep.back() = 1;
    // Index ranges still to be examined; an explicit stack takes the place of recursion, so long
    // polylines do not deepen the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> open{{0, points.size() - 1}};
    while (!open.empty()) {
        const auto [from, to] = open.back();
        open.pop_back();
        double worst = 0;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = squaredDistanceToSegment(points[i], points[from], points[to]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // Only the farthest point is kept, and both halves are examined again. It lies strictly
        // between from and to, so the ranges shrink and the loop ends.
        if (worst > tolerance * tolerance) {
            keep[at] = 1;
            open.emplace_back(from, at);
            open.emplace_back(at, to);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) out.push_back(points[i]);
    }
}

}  // namespace drawable_path_detail

QPainterPath DrawablePath::mirrored(const qor::RegionPath& path) { return drawable_path_detail::convert(path); }

QPainterPath DrawablePath::maxArea(const qor::VntInformation& info) {
    const double f = info._getValue<int>("field_of_view", 270) * std::numbers::pi / 180;
    const double radius = std::max(0, info.areaMaxRange());
    // For 270 degrees b is 135 degrees, the lower left with y down. The arc runs from there
    // clockwise over the top to the lower right, leaving a gap of 90 degrees at the bottom.
    const double b = 3 * std::numbers::pi / 2 - f / 2;
    QPainterPath sector;
    sector.setFillRule(Qt::WindingFill);
    sector.moveTo(0, 0);
    sector.lineTo(radius * std::cos(b), radius * std::sin(b));
    // Qt's angles run counter-clockwise on the screen (y down): negate the math angles.
    const QRectF box(-radius, -radius, 2 * radius, 2 * radius);
    sector.arcTo(box, -b * 180 / std::numbers::pi, -f * 180 / std::numbers::pi);
    sector.closeSubpath();
    const double minRange = std::max(0, info.minRange());
    // Without a minimum range the sector is complete; otherwise the disc around the sensor is cut
    // out of it.
    if (minRange <= 0) return sector;
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), minRange, minRange);
    return sector.subtracted(disc);
}

QPainterPath DrawablePath::stepField(const qor::StepRangeGeometry& geometry, const qor::RangeList& ranges) {
    using drawable_path_detail::appendSimplified;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const int total = geometry.totalSteps();
    // Ranges beyond the geometry's entries, and entries without a range, are ignored.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(geometry.entryCount(), 0)), ranges.size());
    if (total < 1 || count == 0) return path;
    // Neighbouring steps whose ends differ by at most this are joined by a straight run: between
    // their rays it passes within half the difference of either end. A straight run also stands
    // in for points within kSimplify of it.
    const auto smooth = [](double a, double b) { return std::abs(a - b) <= 2.0 + 0.002 * std::min(a, b); };
    constexpr double kSimplify = 0.75;
    // Half the angle of one step: each step covers its ray and this much on either side. With 720
    // steps it is 0.25 degrees.
    const double half = 180.0 / total;
    const auto at = [](double distance, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return QPointF(distance * std::cos(a), -distance * std::sin(a));
    };
    const auto farOf = [&](std::size_t k) { return static_cast<double>(ranges[k].second); };
    const auto nearOf = [&](std::size_t k) { return static_cast<double>(std::max(ranges[k].first, 0)); };
    // A step holds a range when its far end is positive and not nearer than its near end. Other
    // steps interrupt the outline.
    const auto held = [&](std::size_t k) { return ranges[k].second > 0 && ranges[k].first <= ranges[k].second; };
    // One side of a run of steps, from the first step's outer border to the last step's.
    std::vector<QPointF> side;
    // The side reaches half a step beyond the first and the last ray, so even a single step gets a
    // width: its side has the border, the ray and the border again.
    const auto makeSide = [&](std::size_t first, std::size_t last, auto distanceOf) {
        side.clear();
        side.push_back(at(distanceOf(first), geometry.stepDegrees(static_cast<int>(first)) - half));
        for (std::size_t k = first; k <= last; ++k) {
            const double theta = geometry.stepDegrees(static_cast<int>(k));
            const double d = distanceOf(k);
            side.push_back(at(d, theta));
            // For 10000 and 10020 the bound is 2 + 20 = 22, so the two ends are joined directly.
            // For 10000 and 10030 the side jumps at the border between the rays instead, which
            // keeps the edge sharp.
            if (k < last && !smooth(d, distanceOf(k + 1))) {
                side.push_back(at(d, theta + half));
                side.push_back(at(distanceOf(k + 1), theta + half));
            }
        }
        side.push_back(at(distanceOf(last), geometry.stepDegrees(static_cast<int>(last)) + half));
    };
    std::vector<QPointF> outline;
    for (std::size_t k = 0; k < count;) {
        if (!held(k)) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (last + 1 < count && held(last + 1)) ++last;
        outline.clear();
        // The outline runs along the far side and back along the reversed near side, forming one
        // loop. Both sides use the same buffer, so the far side must be appended before the near
        // side is made.
        makeSide(k, last, farOf);
        appendSimplified(side, kSimplify, outline);
        makeSide(k, last, nearOf);
        std::reverse(side.begin(), side.end());
        appendSimplified(side, kSimplify, outline);
        path.moveTo(outline.front());
        for (std::size_t i = 1; i < outline.size(); ++i) {
            // With a near distance of 0 the whole near side falls on the origin; simplifying
            // leaves its first and last point, and the second of them is dropped here.
            if (outline[i] != outline[i - 1]) path.lineTo(outline[i]);
        }
        path.closeSubpath();
        k = last + 1;
    }
    return path;
}

// Gives one path per list in the same order; a list without a held range yields an empty path, so
// the indices still match.
std::vector<QPainterPath> DrawablePath::stepFields(const qor::StepRangeGeometry& geometry,
                                                   const std::vector<qor::RangeList>& ranges) {
    std::vector<QPainterPath> result;
    result.reserve(ranges.size());
    for (const auto& list : ranges) result.push_back(stepField(geometry, list));
    return result;
}

// Removes from each step's own range whatever the later lists cover at that step, and draws the
// rest. A step can be left with several separate parts, while stepField takes one range per step,
// hence the pieces.
QPainterPath DrawablePath::uncoveredField(const qor::StepRangeGeometry& geometry, const qor::RangeList& own,
                                          std::span<const qor::RangeList* const> later) {
    // The parts of a step's range left uncovered: piece p holds each step's p-th part, so that
    // every piece is a field of one range per step.
    std::vector<qor::RangeList> pieces;
    const std::size_t count = own.size();
    std::vector<std::pair<int, int>> parts;
    std::vector<std::pair<int, int>> next;
    for (std::size_t k = 0; k < count; ++k) {
        const qor::RangePair& range = own[k];
        if (range.second <= 0 || range.first > range.second) continue;
        parts.assign(1, {std::max(range.first, 0), range.second});
        for (const qor::RangeList* other : later) {
            // A missing list, or one too short to reach this step, covers nothing here.
            if (other == nullptr || k >= other->size()) continue;
            const qor::RangePair& cover = (*other)[k];
            if (cover.second <= 0 || cover.first > cover.second) continue;
            const int from = std::max(cover.first, 0);
            const int to = cover.second;
            next.clear();
            for (const auto& [near, far] : parts) {
                // Ranges that merely touch do not overlap, so the part stays whole.
                if (to <= near || from >= far) {
                    next.emplace_back(near, far);
                    continue;
                }
                // A part from 100 to 1000 under a cover from 300 to 500 leaves 100 to 300 and 500
                // to 1000. A cover over the whole part leaves nothing.
                if (near < from) next.emplace_back(near, from);
                if (to < far) next.emplace_back(to, far);
            }
            parts.swap(next);
            if (parts.empty()) break;
        }
        for (std::size_t p = 0; p < parts.size(); ++p) {
            // A new piece has an entry for every step, so that index k means the same step in the
            // piece as in own.
            if (pieces.size() <= p) pieces.emplace_back(count, qor::RangePair{});
            pieces[p][k] = qor::RangePair{parts[p].first, parts[p].second};
        }
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The parts of one step do not overlap, so the fields are simply added instead of united.
    for (const qor::RangeList& piece : pieces) path.addPath(stepField(geometry, piece));
    return path;
}

QPainterPath DrawablePath::teachingArea(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    // Exactly four corners that are all at the origin count as no teaching area and give an empty
    // path.
    if (points.size() == 4 && std::all_of(points.begin(), points.end(), [](QPointF p) { return p.isNull(); })) {
        return path;
    }
    path.moveTo(points.front().x(), -points.front().y());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x(), -points[i].y());
    path.closeSubpath();
    return path;
}

}  // namespace app
