#pragma once

#include "Page/Main/WatchedFlag.h"

namespace app {

class SensorServiceProvider;
class SimulationPageNotifier;

// What the monitor and simulation pages read outside themselves. The root page
// fills it from its state objects; tests fill it with their own. Flags left
// empty read as false.
struct MonitorPageEnvironment {
    // The sensor service: its controller's holders of the latest scan, the sensor
    // information, the areas and the connection flag, and the simulation request.
    // Required.
    SensorServiceProvider* service = nullptr;
    // The scan-log player holds a loaded log (state ready or playing).
    WatchedFlag logLoaded;
    // The operator paused the acquisition (RootPageNotifier.isPausing).
    WatchedFlag pausing;
    // The simulation settings of the run; required by the simulation page.
    SimulationPageNotifier* simulation = nullptr;
};

}  // namespace app
