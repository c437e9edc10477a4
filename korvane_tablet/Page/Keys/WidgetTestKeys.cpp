/*
 * Holds each key group as a static local of its accessor, so the group is constructed on the first
 * call and later calls return the same object.
 */
#include "Page/Keys/WidgetTestKeys.h"

namespace app {

// The language makes the first construction thread-safe. The groups do not use one another, so the
// accessors can be called in any order.
const ActionBarKey& WidgetTestKeys::actionBar() {
    static const ActionBarKey group;
    return group;
}

const SensorInformationKey& WidgetTestKeys::sensorInformation() {
    static const SensorInformationKey group;
    return group;
}

const ReceptionDialogKey& WidgetTestKeys::receptionDialog() {
    static const ReceptionDialogKey group;
    return group;
}

const BluetoothAuthKey& WidgetTestKeys::bluetoothAuth() {
    static const BluetoothAuthKey group;
    return group;
}

const ConnectionSettingsDialogKey& WidgetTestKeys::connectionDialog() {
    static const ConnectionSettingsDialogKey group;
    return group;
}

const LogRecorderKey& WidgetTestKeys::log() {
    static const LogRecorderKey group;
    return group;
}

// This group's prefix "LogExtractor" begins with the "Log" prefix of log(). As no separator is
// added, a suffix there that starts with "Extractor" could produce a key equal to one here.
const LogExtractorKey& WidgetTestKeys::extractorKey() {
    static const LogExtractorKey group;
    return group;
}

const InitialOperationKey& WidgetTestKeys::initialOperation() {
    static const InitialOperationKey group;
    return group;
}

const DetectOutputKey& WidgetTestKeys::detectOutput() {
    static const DetectOutputKey group;
    return group;
}

const SideMenuKey& WidgetTestKeys::sideMenu() {
    static const SideMenuKey group;
    return group;
}

const StatusLabelKey& WidgetTestKeys::statusLabel() {
    static const StatusLabelKey group;
    return group;
}

}  // namespace app
