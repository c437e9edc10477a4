#pragma once

namespace qor {

// The availability of the Bluetooth adapter as the central client reports it.
// Only unsupported and poweredOn matter to the link; every other state counts
// as "not powered on".
enum class BleAdapterState { unknown, unsupported, unauthorized, poweredOff, poweredOn };

}  // namespace qor
