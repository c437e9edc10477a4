#pragma once

#include <QString>

#include "Page/Logger/LoggingState.h"
#include "Page/Main/ViewMode.h"

namespace app {

// What the status bar shows, read from the shared state at each rebuild.
struct StatusBarState {
    // The product name of the current sensor information; empty when it has none.
    QString productName;
    bool connected = false;
    LoggingState loggingState = LoggingState::stopped;
    // Scans the recording left out because the disk was behind.
    qint64 recordsLeftOut = 0;
    bool isTeaching = false;
    ViewMode viewMode = ViewMode::monitor;
    // Sensor information values, with the defaults of an absent key.
    bool supportsMultiLayer = false;
    int layerMode = 0;
    bool isPausing = false;
    bool bluetoothLink = false;
    // A scan log is loaded in the player (ready or playing).
    bool logLoaded = false;
    int stepGrouping = 1;
    bool twoFingerRotation = true;
    bool isFlip = false;
};

}  // namespace app
