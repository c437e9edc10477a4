#pragma once

#include "Page/Main/ViewMode.h"

namespace app {

// The shared state the action bar is built from.
struct ActionBarFlags {
    bool isInTeachingSetting = false;
    bool isTeaching = false;
    bool connected = false;
    ViewMode viewMode = ViewMode::areaEditor;

    bool teachingActive() const { return isInTeachingSetting || isTeaching; }
};

}  // namespace app
