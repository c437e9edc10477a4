/*
 * Passes both interfaces in one semicolon-separated text and asks for the Bluetooth item.
 */
#include "Page/Model/Krx62tbn.h"

#include "Page/Model/VntPluginParts.h"

namespace app {

Krx62tbn::Krx62tbn() : VntPlugin(VntPluginParts::make("ETHERNET;BLUETOOTH", "KRX-62TBN", true)) {}

}  // namespace app
