#pragma once

#include <optional>

#include <QString>

#include "VntLib/Connection/BleDevice.h"
#include "VntLib/Protocol/CommType.h"

namespace app {

// What the connection settings dialog closed with.
struct ConnectionSettingsResult {
    qor::CommType commType = qor::CommType::ethernet;
    bool cancelled = false;
    // The entered address at the time of closing (none on Cancel or when the text is no address).
    std::optional<QString> ipAddress;
    // The selected device at the time of closing (none on Cancel).
    std::optional<qor::BleDevice> device;
};

}  // namespace app
