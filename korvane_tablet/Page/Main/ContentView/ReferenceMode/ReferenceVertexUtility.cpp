/*
 * Turns the vertices of a reference layer into ranges for the steps between them, and keeps the
 * page's current vertex on an existing one. adjustAllRange drives a full pass: it splits the layer
 * into groups, empties what no pair of vertices encloses and hands each neighbouring pair to
 * adjustRangeWithoutContext, which intersects the line with the ray of each step and stores the
 * result through setRange. No state is held here between calls.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"

#include <cmath>
#include <numbers>

#include "Common/Rounding.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"
#include "VntLib/Utility/Line.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

double ReferenceVertexUtility::radPerStep(const qor::VntInformation& information) {
    const int steps = information.totalSteps();
    return steps > 0 ? 2.0 * std::numbers::pi / steps : 0.0;
}

qor::IntPoint ReferenceVertexUtility::toPoint(const qor::VntInformation& information, int distance, int step) {
    return qor::VntLibUtility::toPoint(distance, step, radPerStep(information), information.frontStep());
}

void ReferenceVertexUtility::setRange(qor::ReferenceLayerRecord& layer, qor::ReferenceVertexState state, int step,
                                      int distance, int tolerance, const qor::VntInformation& information) {
    if (step < 0 || step >= layer.length()) return;
    const int minRange = information.minRange();
    const int maxRange = information.areaMaxRange();
    // Summed in long long so that a distance near the int limits cannot overflow. With a minimum
    // range of 20, distance 100 and tolerance 150 give lower -50, stored as 20, and upper 250. The
    // distance itself is stored unclamped.
    const long long lower = static_cast<long long>(distance) - tolerance;
    const long long upper = static_cast<long long>(distance) + tolerance;
    qor::ReferenceRange range;
    range.state = state;
    range.distance = distance;
    range.min = lower <= minRange ? minRange : static_cast<int>(lower);
    range.max = upper > maxRange ? maxRange : static_cast<int>(upper);
    layer.setRange(step, range);
}

void ReferenceVertexUtility::setNoEmptyRange(qor::ReferenceLayerRecord& layer, int end, int start) {
    // The end comes before the start in the parameter list. Start 10 and end 14 fill steps 11, 12
    // and 13; both ends keep their ranges, and steps outside the layer are skipped.
    for (int s = start + 1; s < end; ++s) {
        if (s >= 0 && s < layer.length()) layer.setRange(s, {qor::ReferenceVertexState::none, 100, 100, 100});
    }
}

void ReferenceVertexUtility::adjustRangeWithoutContext(const qor::VntInformation& information, int tolerance,
                                                       qor::ReferenceLayerRecord& layer, qor::IntPoint a,
                                                       qor::IntPoint b, int from, int to) {
    const qor::Line line(a, b);
    const int front = information.frontStep();
    const double rho = radPerStep(information);
    for (int s = std::max(from + 1, 0); s < to && s < layer.length(); ++s) {
        std::optional<qor::RealPoint> p;
        // The ray of the front step is the y axis, so the crossing is taken directly at x = 0.
        // When a and b share the same x, the line runs parallel to that ray or along it and has no
        // single crossing, so the step keeps its range.
        if (s == front) {
            if (a.x == b.x) continue;
            p = qor::RealPoint(line.getIntersectionPointWithX(0));
        } else {
            const qor::Line ray({0, 0}, qor::VntLibUtility::toPoint(information.maxRange(), s, rho, front));
            p = line.getIntersectionPoint(ray);
            if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) continue;
        }
        // The distance is measured from the sensor at the origin: a crossing at (300, 400) gives
        // 500. Storing it with state none also clears a vertex that lay strictly between from and
        // to.
        const int d = qor::roundToIntSaturating(std::hypot(p->x, p->y));
        setRange(layer, qor::ReferenceVertexState::none, s, d, tolerance, information);
    }
}

void ReferenceVertexUtility::adjustAllRange(const qor::VntInformation& information, int tolerance,
                                            qor::ReferenceLayerRecord& layer) {
    // The groups are taken before anything is written, so emptying steps cannot shift them. For a
    // group from 10 up to but not including 20 with vertices 12 and 15, steps 10, 11 and 16 to 19
    // are emptied and 13 and 14 follow the line. The vertex steps are not rewritten, so a new
    // tolerance reaches only the steps between them.
    const auto groups = qor::ReferenceRangeUtility::grouping(layer);
    for (const auto& group : groups) {
        const auto& vertices = group.editedIndices;
        if (vertices.empty()) {
            for (int s = group.startIndex; s < group.endIndex; ++s) layer.setRange(s, qor::ReferenceRange::empty());
            continue;
        }
        for (int s = group.startIndex; s < vertices.front(); ++s) layer.setRange(s, qor::ReferenceRange::empty());
        for (int s = vertices.back() + 1; s < group.endIndex; ++s) layer.setRange(s, qor::ReferenceRange::empty());
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            const int u = vertices[i - 1];
            const int w = vertices[i];
            adjustRangeWithoutContext(information, tolerance, layer, toPoint(information, layer[u].distance, u),
                                      toPoint(information, layer[w].distance, w), u, w);
        }
    }
}

void ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(ReferencePageNotifier& page) {
    const auto layer = page.layer(EditableObjectType::edit, page.currentLayerId());
    const auto& vertices = layer.editedIndices();
    const auto current = page.currentVertex();
    // A current vertex that is still valid is left alone, so the user's choice survives edits
    // elsewhere in the layer.
    if (current && vertices.indexOf(*current) >= 0) return;
    page.setCurrentVertex(vertices.length() == 0 ? std::nullopt : std::optional<int>(vertices[0]));
}

}  // namespace app
