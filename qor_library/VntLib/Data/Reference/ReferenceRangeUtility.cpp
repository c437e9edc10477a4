/*
 * Splits a reference layer into runs of consecutive non-empty steps and turns each run into a
 * closed outline in the plane. grouping finds the runs in one pass; findGroup searches its result
 * for a step, and computePerimeter hands it to buildPerimeter. Nothing is cached, so each call to
 * grouping, findGroup or computePerimeter scans the layer again.
 */
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"

#include <cmath>

namespace qor {

std::vector<ReferenceRangeGroup> ReferenceRangeUtility::grouping(const ReferenceLayerRecord& layer) {
    std::vector<ReferenceRangeGroup> groups;
    const auto& ranges = layer.ranges();
    bool open = false;
    int start = 0;
    std::vector<int> vertices;
    for (int step = 0; step < static_cast<int>(ranges.size()); ++step) {
        const ReferenceRange& range = ranges[static_cast<std::size_t>(step)];
        // A step in state edit is never empty, even with all distances 0, so a vertex recorded
        // here belongs to the run that is open or opens just below.
        if (range.state == ReferenceVertexState::edit) vertices.push_back(step);
        if (!range.isEmpty()) {
            if (!open) {
                open = true;
                start = step;
            }
        } else if (open) {
            // The empty step itself is the exclusive end: with only steps 1 and 2 filled, the
            // group is 1 to 3.
            groups.push_back(ReferenceRangeGroup{start, step, std::move(vertices)});
            // A moved-from vector has no specified content, so it is reset before the next run
            // collects its vertices.
            vertices = {};
            open = false;
        }
    }
    // A run reaching the last step meets no empty step to close it, so it is closed here.
    if (open) groups.push_back(ReferenceRangeGroup{start, static_cast<int>(ranges.size()), std::move(vertices)});
    return groups;
}

std::optional<ReferenceRangeGroup> ReferenceRangeUtility::findGroup(const ReferenceLayerRecord& layer, int step) {
    for (auto& group : grouping(layer)) {
        if (group.startIndex <= step && step < group.endIndex) return std::move(group);
    }
    return std::nullopt;
}

std::vector<std::vector<RealPoint>> ReferenceRangeUtility::buildPerimeter(
    const ReferenceLayerRecord& layer, const std::vector<ReferenceRangeGroup>& groups, double radiansPerStep,
    int frontStep) {
    constexpr double halfPi = 1.5707963267948966;
    std::vector<std::vector<RealPoint>> outlines;
    outlines.reserve(groups.size());
    for (const auto& group : groups) {
        const int count = group.endIndex - group.startIndex;
        std::vector<RealPoint> points(static_cast<std::size_t>(std::max(count, 0)) * 2);
        for (int k = 0; k < count; ++k) {
            const int step = group.startIndex + k;
            // The checked access throws IndexOutOfRangeError if a group reaches outside this
            // layer.
            const ReferenceRange& range = layer[step];
            // The quarter turn makes frontStep point along the positive y axis.
            const double angle = radiansPerStep * (step - frontStep) + halfPi;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            points[static_cast<std::size_t>(k)] = RealPoint(range.min * c, range.min * s);
            // Minima run forward and maxima backward, so the outline follows the near edge and
            // returns along the far one without crossing. With 3 steps, minima fill 0, 1, 2 and
            // maxima fill 5, 4, 3.
            points[static_cast<std::size_t>(2 * count - k - 1)] = RealPoint(range.max * c, range.max * s);
        }
        outlines.push_back(std::move(points));
    }
    return outlines;
}

std::vector<std::vector<RealPoint>> ReferenceRangeUtility::computePerimeter(const ReferenceLayerRecord& layer,
                                                                            double radiansPerStep, int frontStep) {
    return buildPerimeter(layer, grouping(layer), radiansPerStep, frontStep);
}

}  // namespace qor
