#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/CanvasEditEnvironment.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ButtonKind.h"
#include "RegionPath/Offset.h"

namespace app {

// Makes and places the area editor's rubber band, origin-shift marker and direction guide for
// the editor's object generator; each function fits one of the generator's object hooks. The
// place functions ignore views of another kind.
class EditorCanvasObjects {
public:
    // A new rubber band (model, DeleteRegionVertexService on the right button, RectSelectionView).
    static std::shared_ptr<canvas::AbstViewItem> makeDeleteVertexArea(const CanvasEditEnvironment& environment);
    // The origin-shift marker at the origin, shown and on.
    static std::shared_ptr<canvas::AbstViewItem> makeDetachVertex(const CanvasEditEnvironment& environment);
    // The direction guide through shift (local millimetres), for the sensor's maximum range.
    static std::shared_ptr<canvas::AbstViewItem> makeDirectionGuide(const CanvasEditEnvironment& environment,
                                                                     double maxRange, qor::Offset shift);

    // Full rebuild: the guide moves to shift and its lines are rebuilt.
    static void placeDirectionGuide(canvas::AbstViewItem& guide, qor::Offset shift);
    // Full rebuild: the marker shown and switched on at shift, or hidden and off.
    static void placeDetach(canvas::AbstViewItem& detach, bool shown, qor::Offset shift);
    // Every generation: the button that draws the rubber band.
    static void setBandButton(canvas::AbstViewItem& band, canvas::ButtonKind button);
};

}  // namespace app
