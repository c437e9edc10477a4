#pragma once

#include <optional>
#include <string>

namespace qor {

// One device reported by a Bluetooth LE scan.
struct BleDevice {
    std::string id;                   // the platform's device id (the address on Linux)
    std::optional<std::string> name;  // the advertised name, when there is one
    int rssi = 0;                     // signal strength in dBm

    bool operator==(const BleDevice&) const = default;
};

}  // namespace qor
