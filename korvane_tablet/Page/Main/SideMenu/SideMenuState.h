#pragma once

#include "Page/Main/ViewMode.h"

namespace app {

// What the side menu shows, read from the shared state at each rebuild.
struct SideMenuState {
    // The edit and error marks of one editing page.
    struct PageMarks {
        bool isError = false;
        bool isEdited = false;
    };

    ViewMode viewMode = ViewMode::monitor;
    bool sensorModelSelected = false;
    // Sensor information values, with the defaults of an absent key.
    int maxAreas = 32;
    bool supportsReferenceArea = false;
    bool supportsMultiLayer = false;
    bool connected = false;
    bool sensorStateError = false;
    PageMarks areaEditor;
    PageMarks refAreaEditor;
    PageMarks regionParameter;
    PageMarks sensorParameter;
    bool expanded = false;
};

}  // namespace app
