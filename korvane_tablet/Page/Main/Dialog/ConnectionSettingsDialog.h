#pragma once

#include <functional>
#include <vector>

#include <QCoro/QCoroTask>

#include "Page/Main/Dialog/ConnectionSettingsResult.h"
#include "VntLib/Connection/BleDevice.h"

class QWidget;

namespace app {

class LocalDatabaseProvider;
class SensorServiceProvider;

// The modal dialog in which the operator chooses how to reach the sensor before a connection:
// LAN with an IP address, or Bluetooth LE with one of the sensors a scan found. Each choice of
// link type is stored in the preference "commInterface" at once; Connect stores "ipAddress" (LAN)
// or "bleDeviceId" (Bluetooth) and closes with the choice. The caller then runs the connection,
// which reads the address or device id back from the preferences.
//
// One object serves one opening; the device list, the selection and the entered address live
// until the dialog closes.
class ConnectionSettingsDialog {
public:
    using Scan = std::function<QCoro::Task<std::vector<qor::BleDevice>>()>;

    // scan: Reload's scan (SensorServiceProvider.scanBle). scanOnSwitch: the scan run when the
    // operator switches to Bluetooth (see scanOnSwitchFor). supportsBle: read by the caller
    // (SensorServiceProvider.isSupportBle); without it the Bluetooth choice is greyed.
    ConnectionSettingsDialog(Scan scan, Scan scanOnSwitch, LocalDatabaseProvider& preferences, bool supportsBle);

    // Opens the dialog on the context and gives what it closed with.
    QCoro::Task<ConnectionSettingsResult> show(QWidget* context);

    // The scan of a switch to Bluetooth: with the adapter off, the warning "The Bluetooth setting of
    // the device is disabled." and no device; otherwise the service's scan.
    static Scan scanOnSwitchFor(SensorServiceProvider& service, QWidget* context);

    static const char* kScreen;  // "connectionDialog": prefix of the controls without a key

private:
    Scan _scan;
    Scan _scanOnSwitch;
    LocalDatabaseProvider& _preferences;
    bool _supportsBle;
};

}  // namespace app
