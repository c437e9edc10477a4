#pragma once

#include <optional>

#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Utility/RealPoint.h"

namespace app {

class ReferencePageNotifier;

// Editing a vertex of the reference vertex table by its shown X or Y. Opening the editor takes a
// snapshot of the current edit layer and blocks the history; every committed value moves the
// vertex (new step and distance from the entered coordinate) starting again from the snapshot;
// losing focus re-derives the layer from its vertices and records one undo step for the whole
// edit. Shown coordinates are the sensor-frame point mirrored (when the canvas is) and then
// rotated by the given rotation (the negated canvas rotation).
class ReferenceDataTableLogic {
public:
    explicit ReferenceDataTableLogic(ReferencePageNotifier& page) : _page(page) {}

    // The shown value the editor starts with, or none when the step lies in no run (no editor).
    std::optional<int> openEditor(int step, bool isX, double rotation, bool isFlip);
    void onChangedVertexPosition(int value, int step, bool isX, double rotation, bool isFlip);
    void onFocusChanged(bool hasFocus);
    bool isEditing() const { return _snapshot.has_value(); }
    int currentValue() const { return _currentValue; }

    // The display point of a step at a distance.
    static qor::RealPoint calcXYWithRotAndFlip(int distance, int step, const qor::VntInformation& information,
                                               double rotation, bool isFlip);
    // Display angle per step: field of view over the area's steps (0 for fewer than two steps).
    static double displayAnglePerStep(const qor::VntInformation& information);
    // Fills the steps between the old step a and the new step b of a moved vertex (new distance
    // c) along the line from the nearest vertex beyond a to the new point. A step whose ray does
    // not meet that line keeps its range.
    static void setRangeBetweenOldPointAndNewPoint(qor::ReferenceLayerRecord& layer, int a, int b, int c, int tolerance,
                                                   const qor::VntInformation& information);

private:
    ReferencePageNotifier& _page;
    std::optional<qor::ReferenceLayerRecord> _snapshot;
    int _currentValue = 0;
};

}  // namespace app
