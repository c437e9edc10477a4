#pragma once

#include <optional>

#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Data/Reference/ReferenceVertexState.h"
#include "VntLib/Utility/IntPoint.h"

namespace app {

class ReferencePageNotifier;

// The re-ranging rules of reference layers: a layer holds one range per scan step; the vertices
// are the steps in state edit, and the steps between two neighbouring vertices follow the
// straight line between them, widened by the tolerance. Every operation changes the given
// layer in place (the caller owns a copy).
class ReferenceVertexUtility {
public:
    // Angle per step of the scan geometry (2π / "num_steps"; 0 for a sensor reporting no steps).
    static double radPerStep(const qor::VntInformation& information);

    // Stores (state, distance, lower, upper) at the step: lower = distance − tolerance, raised to
    // the minimum range when not above it; upper = distance + tolerance, capped at the area
    // maximum range. A step outside the layer is ignored.
    static void setRange(qor::ReferenceLayerRecord& layer, qor::ReferenceVertexState state, int step, int distance,
                         int tolerance, const qor::VntInformation& information);
    // Every step strictly between start and end takes the placeholder range (none, 100, 100, 100).
    static void setNoEmptyRange(qor::ReferenceLayerRecord& layer, int end, int start);
    // Re-ranges the steps strictly between from and to along the whole line through a and b; a
    // step whose ray does not meet the line keeps its range.
    static void adjustRangeWithoutContext(const qor::VntInformation& information, int tolerance,
                                          qor::ReferenceLayerRecord& layer, qor::IntPoint a, qor::IntPoint b, int from,
                                          int to);
    // Re-derives a whole layer from its vertices: a run without vertices is emptied, the steps
    // outside its first and last vertex are emptied, the steps between two neighbouring vertices
    // follow the line between them.
    static void adjustAllRange(const qor::VntInformation& information, int tolerance, qor::ReferenceLayerRecord& layer);

    // The point of a step at a distance in the scan geometry.
    static qor::IntPoint toPoint(const qor::VntInformation& information, int distance, int step);

    // Keeps the page's current vertex on a vertex of the edit layer of the current layer: the
    // first vertex when it is not one, none when the layer has none.
    static void updateCurrentVertexIndexIfNecessary(ReferencePageNotifier& page);
};

}  // namespace app
