#pragma once

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

namespace app {

// The polygon editor's operation: thins a polygon or free region out to 30 vertices or fewer.
class PolygonEditorLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    void reducePoints();
};

}  // namespace app
