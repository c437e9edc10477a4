#pragma once

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/RegionRange.h"
#include "VntLib/Utility/IntPoint.h"

namespace app {

// The origin offset editor of the current region: shows the region's origin in the frame the
// user sees (mirrored, then turned back by the view's rotation) and moves it by typed values.
// Every move is one undo step of the slot.
class OriginOffsetEditorLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    // The shown origin of the current region; kept as the last shown origin.
    qor::IntPoint refreshShiftedOrigin();
    void changeXOrigin(int value);
    void changeYOrigin(int value);
    // Stores the shift of the current region (followed dependent regions become empty polygons
    // on a non-zero shift), then repaints.
    void _update(int shiftX, int shiftY);
    // The region's extent relative to its origin along the shown X (isX) or Y axis; (0, 0) for
    // regions other than polygon, arc and rectangle.
    RegionRange regionRange(bool isX) const;
    // The input limits of an axis: the moved region stays within the area maximum range.
    std::pair<int, int> limits(bool isX) const;

private:
    void moveTo(qor::IntPoint shown);

    qor::IntPoint _shown{};
};

}  // namespace app
