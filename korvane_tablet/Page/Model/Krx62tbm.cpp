/*
 * Passes Ethernet as the only interface and leaves the Bluetooth item out.
 */
#include "Page/Model/Krx62tbm.h"

#include "Page/Model/VntPluginParts.h"

namespace app {

Krx62tbm::Krx62tbm() : VntPlugin(VntPluginParts::make("ETHERNET", "KRX-62TBM", false)) {}

}  // namespace app
