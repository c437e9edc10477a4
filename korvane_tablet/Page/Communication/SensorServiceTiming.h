#pragma once

#include <chrono>

namespace app {

// Pauses, retry counts and the bounds of the sensor service's waits. The
// defaults are the program's; tests shorten the pauses.
struct SensorServiceTiming {
    // Connection attempts of one connect.
    int connectAttempts = 10;
    // One TCP attempt ends by itself after 1 s; this only guards against a link
    // that never answers.
    std::chrono::milliseconds tcpAttemptBound{5000};
    // One Bluetooth LE attempt (connect, pairing, notifications, packet size).
    std::chrono::milliseconds bleAttemptBound{60000};
    // Longest wait for one operation shown under a progress dialog; past it the
    // operation counts as failed and the dialog closes.
    std::chrono::milliseconds dialogOperationBound{180000};
    // Longest wait for the controller to stop measurement (a single shot that
    // is re-authenticating can take minutes); past it the stop counts as failed.
    std::chrono::milliseconds stopAcquisitionBound{35000};
    // Longest wait of a start of the measurement for the start already under way (which may
    // be showing an error the user has not answered yet); past it the new start runs anyway.
    std::chrono::milliseconds runningStartBound{180000};
    // Pause after a simulation request that puts the sensor into fault state.
    std::chrono::milliseconds faultStatePause{1000};
    // Tries and pause of the retry after a scan reply with an error status.
    int receiveErrorTries = 12;
    std::chrono::milliseconds receiveErrorPause{1000};
};

}  // namespace app
