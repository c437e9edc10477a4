#pragma once

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

namespace app {

// The rectangle editor's operations: one edge of the x ("W") or y ("H") range, given relative to
// the region's origin as the inputs show it.
class RectEditorLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    void _changeWidth(int value, bool isLower);
    void _changeHeight(int value, bool isLower);
};

}  // namespace app
