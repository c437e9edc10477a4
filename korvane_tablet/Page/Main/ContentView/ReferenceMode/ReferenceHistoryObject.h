#pragma once

#include "Page/Main/ContentView/ReferenceMode/ReferenceObjectType.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace app {

// One undo or redo entry of the reference editor: a copy of a layer.
struct ReferenceHistoryObject {
    qor::ReferenceLayerRecord layer;
    ReferenceObjectType type = ReferenceObjectType::layer;
};

}  // namespace app
