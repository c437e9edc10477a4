#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include "Page/Main/ContentView/OptionMode/DrawMode.h"
#include "Page/Main/WatchedFlag.h"

namespace app {

class HardwareAccessor;
class LocalDatabaseProvider;

// Everything the options page reads and drives outside itself. The shell fills it from
// its state objects; tests fill it with fakes. Every operation may be left empty (then
// it does nothing, or gives its failure value), so the page can be shown before every
// part of the program exists.
struct OptionPageEnvironment {
    // The preference store; required.
    LocalDatabaseProvider* preferences = nullptr;

    // Application state the page follows.
    WatchedFlag sensorConnected;             // the sensor service's connected flag
    WatchedFlag bluetoothLink;               // the current link type is Bluetooth
    WatchedFlag acquisitionPaused;           // the operator paused the acquisition
    WatchedFlag supportsMultiLayer;          // the sensor information reports multi-layer support
    WatchedFlag ignoreMaxTimeMessageShown;   // the root's once-per-run alert flag (read and set)
    WatchedFlag setDelayForEachArea;         // the area editor's per-area flag (read and set)

    // Measurement drawing (canvas controller and paint state).
    std::function<void(bool)> setDisplayRange;
    std::function<void(bool)> setDisplayIntensity;
    std::function<void(DrawMode)> setRangeDrawMode;
    std::function<void(DrawMode)> setIntensityDrawMode;
    std::function<void(int)> setRangeDotSize;       // 30, 20 or 10
    std::function<void(int)> setIntensityDotSize;   // 30, 20 or 10
    std::function<void(bool)> setPlotErrorAsMaxRange;
    std::function<void(int)> setGrouping;           // canvas grouping and step grouping
    // Restarts continuous measurement with the default arguments.
    std::function<QCoro::Task<>()> restartAcquisition;

    // Area editor: whether every region of each area holds equal region parameters,
    // and the unification of all regions to each layer's first region (undo history
    // of all areas cleared).
    std::function<bool()> regionParamsSameValue;
    std::function<void()> changeRegionParamsToPerArea;

    // Native services of the host.
    std::function<QCoro::Task<QString>()> selectDirectory;     // "" when cancelled
    std::function<QCoro::Task<qint64>(QString)> freeSpaceMiB;  // -1 when unknown
    std::function<QCoro::Task<>()> disableIme;

    // About section.
    QString version;
    QString buildNumber;
    QString productName = QStringLiteral("Korvane Ostrel");
    // The program's asset folder (the data folder's "assets"): manual and licences.
    QString assetFolder;
    // Opens a document with the system's default application; true when handed over.
    // Empty: QDesktopServices::openUrl.
    std::function<bool(const QUrl&)> openUrl;

    // Fills the three host services from the program's hardware facade.
    void useHardware(HardwareAccessor& hardware);
};

}  // namespace app
