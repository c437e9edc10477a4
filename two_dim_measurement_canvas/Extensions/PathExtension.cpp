/*
 * Cuts a path into dashes. dashedPath flattens it and measures each contour, and addPiece copies
 * the stretch between two distances as an open contour. Both rely on at[i] being the distance from
 * the contour's start to point i.
 */
#include "Extensions/PathExtension.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QLineF>
#include <QPolygonF>

namespace canvas {

namespace path_extension_detail {

// The piece of a polyline between two distances along it, as a new contour.
void addPiece(QPainterPath& out, const QPolygonF& line, const std::vector<double>& at, double from, double to) {
    if (line.size() < 2 || !(to > from)) return;
    const auto pointAt = [&](double d) {
        for (int i = 1; i < line.size(); ++i) {
            if (d <= at[i] || i == line.size() - 1) {
                const double segment = at[i] - at[i - 1];
                // Repeated points give a segment of length zero, which must not be divided by; the
                // clamp keeps the point on its segment.
                const double f = segment > 0 ? (d - at[i - 1]) / segment : 0;
                return line[i - 1] + (line[i] - line[i - 1]) * std::clamp(f, 0.0, 1.0);
            }
        }
        return line.back();
    };
    out.moveTo(pointAt(from));
    // Only corners strictly inside the piece are added, as its ends are already interpolated.
    for (int i = 1; i < line.size() - 1; ++i) {
        if (at[i] > from && at[i] < to) out.lineTo(line[i]);
    }
    out.lineTo(pointAt(to));
}

}  // namespace path_extension_detail

QPainterPath PathExtension::dashedPath(const QPainterPath& path) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        if (contour.size() < 2) continue;
        std::vector<double> at(contour.size(), 0.0);
        for (int i = 1; i < contour.size(); ++i) at[i] = at[i - 1] + QLineF(contour[i - 1], contour[i]).length();
        const double length = at.back();
        // An infinite length could not be converted to a period count.
        if (!std::isfinite(length) || length <= 0) continue;
        const auto n = static_cast<long long>(length / kDashPeriod);
        for (long long j = 0; j < n; ++j) {
            path_extension_detail::addPiece(out, contour, at, kDashPeriod * j, kDashPeriod * j + kDashLength);
        }
        // For a length of 0.55 the loop gives 0 to 0.1 and 0.2 to 0.3, and this adds 0.4 to 0.55
        // unbroken.
        path_extension_detail::addPiece(out, contour, at, length - std::fmod(length, kDashPeriod), length);
    }
    return out;
}

}  // namespace canvas
