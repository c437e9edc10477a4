#pragma once

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

namespace app {

// The dependent-region editor's operation: the offset of a fan, ratio or straight region.
class DependentEditorLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    void changeOffset(int offset);
};

}  // namespace app
