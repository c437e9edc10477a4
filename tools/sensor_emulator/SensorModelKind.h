#pragma once

namespace emulator {

// The sensor models the default emulated sensor can be.
enum class SensorModelKind {
    krx62tbm,  // "KRX-62TBM": Ethernet only
    krx62tbn,  // "KRX-62TBN": Ethernet and Bluetooth
};

}  // namespace emulator
