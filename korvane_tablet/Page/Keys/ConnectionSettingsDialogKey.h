#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the connection settings dialog's buttons and IP address field (prefix "ConnectionDialog").
class ConnectionSettingsDialogKey : public WidgetTestIdentify {
public:
    ConnectionSettingsDialogKey()
        : WidgetTestIdentify(QStringLiteral("ConnectionDialog"))
        , _connect(createUniqueKey(QStringLiteral("Connect")))
        , _cancel(createUniqueKey(QStringLiteral("Cancel")))
        , _ipAddress(createUniqueKey(QStringLiteral("IpAddress"))) {}

    const WidgetKey& connect() const { return _connect; }
    const WidgetKey& cancel() const { return _cancel; }
    const WidgetKey& ipAddress() const { return _ipAddress; }

private:
    WidgetKey _connect;
    WidgetKey _cancel;
    WidgetKey _ipAddress;
};

}  // namespace app
