#pragma once

#include "Page/Keys/ActionBarKey.h"
#include "Page/Keys/BluetoothAuthKey.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/DetectOutputKey.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogExtractorKey.h"
#include "Page/Keys/LogRecorderKey.h"
#include "Page/Keys/ReceptionDialogKey.h"
#include "Page/Keys/SensorInformationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"

namespace app {

// One instance of each key group, made at its first read and kept until the program
// ends, so a rebuilt screen puts the same keys on its elements.
class WidgetTestKeys {
public:
    static const ActionBarKey& actionBar();
    static const SensorInformationKey& sensorInformation();
    static const ReceptionDialogKey& receptionDialog();
    static const BluetoothAuthKey& bluetoothAuth();
    static const ConnectionSettingsDialogKey& connectionDialog();
    static const LogRecorderKey& log();
    static const LogExtractorKey& extractorKey();
    static const InitialOperationKey& initialOperation();
    static const DetectOutputKey& detectOutput();
    static const SideMenuKey& sideMenu();
    static const StatusLabelKey& statusLabel();

    WidgetTestKeys() = delete;
};

}  // namespace app
