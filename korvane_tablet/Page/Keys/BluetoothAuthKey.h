/*
 * Names the parts of the Bluetooth password dialog with texts fixed at construction, so that the
 * dialog and a search for its parts agree on them.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the Bluetooth password dialog, its buttons and its password field (prefix "bluetoothAuth").
class BluetoothAuthKey : public WidgetTestIdentify {
public:
    // The prefix begins with a small letter and key comparison is case-sensitive: the password
    // field is "bluetoothAuthAuthField", with "Auth" once from the prefix and once from the
    // suffix.
    BluetoothAuthKey()
        : WidgetTestIdentify(QStringLiteral("bluetoothAuth"))
        , _dialog(createUniqueKey(QStringLiteral("Dialog")))
        , _verify(createUniqueKey(QStringLiteral("Verify")))
        , _cancel(createUniqueKey(QStringLiteral("Cancel")))
        , _authField(createUniqueKey(QStringLiteral("AuthField"))) {}

    const WidgetKey& dialog() const { return _dialog; }
    const WidgetKey& verify() const { return _verify; }
    const WidgetKey& cancel() const { return _cancel; }
    const WidgetKey& authField() const { return _authField; }

private:
    WidgetKey _dialog;
    WidgetKey _verify;
    WidgetKey _cancel;
    WidgetKey _authField;
};

}  // namespace app
