/*
 * Measures how far preview drawings reach from the origin. Each path is flattened into polygons
 * and sampled at even steps along every contour, and the result is then combined with the raw
 * outline points of the same index. The overload taking paths only works out their distances and
 * hands them to the other one, so both follow the same rules.
 */
#include "Page/Main/ContentView/MeasurementCanvas/PreviewPathGeneratorUtility.h"

#include <algorithm>
#include <cmath>

#include <QLineF>
#include <QPolygonF>

namespace app {

double PreviewPathGeneratorUtility::pathMaxDistance(const QPainterPath& path) {
    double result = 0.0;
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        if (contour.isEmpty()) continue;
        double length = 0;
        for (int i = 1; i < contour.size(); ++i) length += QLineF(contour[i - 1], contour[i]).length();
        // Coinciding points give length 0, and the loop below would then take no sample at all, so
        // the first point is measured directly.
        if (!(length > 0)) {
            result = std::max(result, std::hypot(contour[0].x(), contour[0].y()));
            continue;
        }
        const double step = length / 300;
        // Walk the contour once, taking the point at every multiple of the step.
        double walked = 0;
        double next = 0;
        for (int i = 1; i < contour.size(); ++i) {
            const QLineF segment(contour[i - 1], contour[i]);
            const double l = segment.length();
            // The next sample position carries over from segment to segment. With length 600 the
            // step is 2: a first segment of 5 takes 0, 2 and 4, and the second starts at 6, which
            // is 1 into it. A corner lying between two samples is not measured here.
            while (next < walked + l && next < length) {
                const QPointF p = segment.pointAt(l > 0 ? (next - walked) / l : 0);
                result = std::max(result, std::hypot(p.x(), p.y()));
                next += step;
            }
            walked += l;
        }
    }
    return result;
}

double PreviewPathGeneratorUtility::getMaxDistance(const std::vector<QPainterPath>& paths,
                                                   const std::vector<std::vector<qor::Offset>>& outlines) {
    std::vector<double> distances;
    distances.reserve(paths.size());
    for (const QPainterPath& path : paths) distances.push_back(pathMaxDistance(path));
    return getMaxDistance(distances, outlines);
}

double PreviewPathGeneratorUtility::getMaxDistance(const std::vector<double>& pathDistances,
                                                   const std::vector<std::vector<qor::Offset>>& outlines) {
    double result = 0.0;
    for (std::size_t i = 0; i < pathDistances.size(); ++i) {
        double farthest = 0.0;
        // Outlines may be fewer than paths; outlines beyond the last path are ignored.
        if (i < outlines.size()) {
            for (const auto& p : outlines[i]) farthest = std::max(farthest, p.distance());
        }
        result = std::max({result, pathDistances[i], farthest});
    }
    return result;
}

}  // namespace app
