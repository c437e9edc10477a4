#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace app {

// The sensor commands of the menu bar and the action bar: connect, disconnect, sensor
// information, reboot, read all settings, write all settings, and the user's pause and
// resume of the measurement. Each operation takes the screen context of the control that
// was pressed and finds the shared state objects through the root page above it; it asks
// the user where needed and then calls the sensor service. Every await is followed by a
// check that the screen still exists.
class SensorActionLogic {
public:
    enum class ConnectOutcome {
        gone,       // the screen went away
        cancelled,  // the connection dialog was cancelled
        failed,     // the start-up sequence did not reach the measurement
        started,    // connected and measuring
    };

    // The connection dialog, then the connection start-up sequence.
    static QCoro::Task<ConnectOutcome> connectToSensor(QPointer<QWidget> context);
    static QCoro::Task<> disconnectSensor(QPointer<QWidget> context);
    static QCoro::Task<> showSensorInfo(QPointer<QWidget> context);
    static QCoro::Task<> rebootSensor(QPointer<QWidget> context);
    static QCoro::Task<> readAllSetting(QPointer<QWidget> context);
    static QCoro::Task<> writeAllSetting(QPointer<QWidget> context);
    static QCoro::Task<> stopAcquisition(QPointer<QWidget> context);
    static QCoro::Task<> resumeAcquisition(QPointer<QWidget> context);
};

}  // namespace app
