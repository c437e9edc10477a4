#pragma once

#include "Page/Model/VntPlugin.h"

namespace app {

// The plug-in of the KRX-62TBN sensor, the Ethernet and Bluetooth LE model.
class Krx62tbn final : public VntPlugin {
public:
    Krx62tbn();
};

}  // namespace app
