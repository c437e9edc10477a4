#pragma once

#include <optional>

#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Utility/RealPoint.h"

namespace app {

class ReferencePageNotifier;

// Dragging a reference vertex over the scan steps, and removing one by a tap. During a drag the
// page's current vertex follows the step under the pointer and every step recomputes the edit
// layer from the layer of the drag start; the history is blocked from start to end, and the end
// records exactly one undo step (none when the layer is back as it was). Positions are sensor
// millimetres (x to the right, y forward).
class ReferenceVertexDrag {
public:
    void dragStart(ReferencePageNotifier& page, int markerStep);
    void dragging(ReferencePageNotifier& page, const qor::RealPoint& position);
    void dragEnd(ReferencePageNotifier& page, const qor::RealPoint& position);
    bool isDragging() const { return _active; }

    // Removes the vertex at the step: its neighbours are joined by a straight line (one undo step).
    static void removeVertex(ReferencePageNotifier& page, int step);

private:
    std::optional<qor::ReferenceLayerRecord> _computeReferenceLayer(ReferencePageNotifier& page,
                                                                    const qor::RealPoint& position) const;
    qor::RealPoint _roundOffsetIfNecessary(ReferencePageNotifier& page, const qor::ReferenceLayerRecord& layer,
                                           qor::RealPoint position, int& step) const;

    bool _active = false;
    qor::ReferenceLayerRecord _layerAtDragStart;
    qor::ReferenceLayerRecord _baseLayer;
    int _startStep = 0;
    int _groupFirst = 0;
    int _groupEnd = 0;
    int _groupVertexCount = 0;
    bool _isGroupFirst = false;
    bool _isGroupLast = false;
};

}  // namespace app
