/*
 * Gives the sensor information dialog, the values it shows and its exit button texts that are
 * fixed at construction.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the sensor information dialog, its values and its exit button (prefix "SensorInfo").
class SensorInformationKey : public WidgetTestIdentify {
public:
    // The dialog's own key, "SensorInfoDialog", is built like those of its contents; nothing in
    // the text says that one element lies inside another.
    SensorInformationKey()
        : WidgetTestIdentify(QStringLiteral("SensorInfo"))
        , _dialog(createUniqueKey(QStringLiteral("Dialog")))
        , _productName(createUniqueKey(QStringLiteral("ProductName")))
        , _serialNumber(createUniqueKey(QStringLiteral("SerialNumber")))
        , _firmwareVersion(createUniqueKey(QStringLiteral("FirmwareVersion")))
        , _currentState(createUniqueKey(QStringLiteral("CurrentStatus")))
        , _exit(createUniqueKey(QStringLiteral("Exit"))) {}

    const WidgetKey& dialog() const { return _dialog; }
    const WidgetKey& productName() const { return _productName; }
    const WidgetKey& serialNumber() const { return _serialNumber; }
    const WidgetKey& firmwareVersion() const { return _firmwareVersion; }
    // The text here is "SensorInfoCurrentStatus", although the accessor says state; code that
    // looks the element up by objectName needs the former.
    const WidgetKey& currentState() const { return _currentState; }
    const WidgetKey& exit() const { return _exit; }

private:
    WidgetKey _dialog;
    WidgetKey _productName;
    WidgetKey _serialNumber;
    WidgetKey _firmwareVersion;
    WidgetKey _currentState;
    WidgetKey _exit;
};

}  // namespace app
