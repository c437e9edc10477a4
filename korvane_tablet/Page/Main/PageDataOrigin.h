#pragma once

namespace app {

// Where the values the edit pages hold (areas, reference area, region and sensor parameters)
// came from. PageDataLife keeps the one record of it, with the rule of each event.
enum class PageDataOrigin {
    none,        // nothing yet: the program has just started
    sensor,      // read from the sensor (and written to it), with the user's edits over them
    project,     // a project file opened without a sensor
    newProject,  // a new project made without a sensor
    scanLog,     // a scan log loaded without a sensor
};

}  // namespace app
