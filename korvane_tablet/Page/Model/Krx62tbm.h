#pragma once

#include "Page/Model/VntPlugin.h"

namespace app {

// The plug-in of the KRX-62TBM sensor, the Ethernet-only model.
class Krx62tbm final : public VntPlugin {
public:
    Krx62tbm();
};

}  // namespace app
