#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

#include "Common/Subscription.h"

namespace app {

class IEditorPageNotifierBase;
class RootPage;
struct ConnectionInitializerEnvironment;

// The operations of the root page. It holds no state of its own: every operation takes
// the screen context of the root page (or of a screen beneath it) and looks the shared
// objects up there.
class RootPageLogic {
public:
    // The sensor's maximum range in millimetres divided by 60000; 1.0 until a sensor
    // information is applied. Handles drawn on the canvases scale by it.
    static double maxRangeScale();

    // The task of the first frame: the previous display settings, then the initial
    // operation loop (not awaited). Stops when the root page has gone.
    QCoro::Task<> afterFirstFrame(QPointer<QWidget> context);

    // Restores the display settings from the preferences.
    QCoro::Task<> loadPreviousSettings(QPointer<QWidget> context);

    // Registers the root listeners, in their fixed order; they stay registered while the
    // returned subscriptions live.
    std::vector<qor::Subscription> addNotifierListeners(QWidget* context);
    // The sensor-information initialiser, registered at level 2 as the first listener
    // of the sensor information.
    void initializeSensorInformation(QWidget* context);

    // Asks for the first operation until one succeeds; ends at once when the screen
    // context has gone.
    QCoro::Task<> showOperationSelectDialog(QPointer<QWidget> context);

    // true: done; false: back to the operation dialog; none: the connection dialog again.
    QCoro::Task<std::optional<bool>> connectToSensor(QPointer<QWidget> context);
    QCoro::Task<bool> createNewProject(QPointer<QWidget> context);
    QCoro::Task<bool> openProject(QPointer<QWidget> context);
    QCoro::Task<bool> selectAndReadLog(QPointer<QWidget> context);

    // What the connection start-up sequence drives, taken from the root page's objects.
    static ConnectionInitializerEnvironment connectionEnvironment(RootPage& root);
    // The step grouping of the drawn scans: the canvases and the measurement drawing take
    // it together; a value below 1 changes nothing.
    static void setGrouping(RootPage& root, qint64 grouping);
    // The pages whose data is read from and written to the sensor, in the order area
    // editor, reference area, region parameters, sensor parameters (those in place).
    static std::vector<IEditorPageNotifierBase*> getEditPageList(RootPage& root);

    // --- root reactions -------------------------------------------------------------
    void areaDataUpdated(QWidget* context);
    void connectionStateUpdated(QWidget* context);
    void currentStateUpdated(QWidget* context);
    // The page on screen changed: every canvas draws with the generator of that mode; the
    // reference editor opens in point mode with the current region within the sensor's regions.
    static void updateSubPlots(RootPage& root);
    void viewModeUpdated(QWidget* context);
    // A new scan: on the monitor the canvases show the area the sensor reports; the scan
    // goes to the canvases the page on screen draws it on, and to the data table when
    // that is open.
    static void measurementDataUpdated(RootPage& root);
};

}  // namespace app
