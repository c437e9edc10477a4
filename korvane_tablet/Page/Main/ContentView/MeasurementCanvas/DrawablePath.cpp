#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace drawable_path_detail {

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

}  // namespace drawable_path_detail

QPainterPath DrawablePath::mirrored(const qor::RegionPath& path) { return drawable_path_detail::convert(path); }

QPainterPath DrawablePath::maxArea(const qor::VntInformation& info) {
    const double f = info._getValue<int>("field_of_view", 270) * std::numbers::pi / 180;
    const double radius = std::max(0, info.areaMaxRange());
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
    if (minRange <= 0) return sector;
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), minRange, minRange);
    return sector.subtracted(disc);
}

QPainterPath DrawablePath::region(const QPainterPath& detectableArea, const qor::RegionPath& path) {
    return mirrored(path).intersected(detectableArea);
}

std::vector<QPainterPath> DrawablePath::layer(const QPainterPath& detectableArea,
                                              const std::vector<qor::RegionPath>& paths) {
    std::vector<QPainterPath> result;
    result.reserve(paths.size());
    for (const auto& path : paths) result.push_back(region(detectableArea, path));
    return result;
}

QPainterPath DrawablePath::teachingArea(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    if (points.size() == 4 && std::all_of(points.begin(), points.end(), [](QPointF p) { return p.isNull(); })) {
        return path;
    }
    path.moveTo(points.front().x(), -points.front().y());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x(), -points[i].y());
    path.closeSubpath();
    return path;
}

}  // namespace app
