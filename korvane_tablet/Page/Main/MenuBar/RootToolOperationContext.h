#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

class RootPage;

// The menus' screen context over the root page's shared state as far as it stands:
// the view mode and the sensor's connection are read and watched. The page-state
// values of the editors, the display flags and the targets are filled in by whoever
// owns those objects (see ToolOperationState and ToolOperationTargets).
class RootToolOperationContext {
public:
    static ToolOperationContext make(RootPage& root);
};

}  // namespace app
