#include "Page/Model/Krx62tbn.h"

#include "Page/Model/VntPluginParts.h"

namespace app {

Krx62tbn::Krx62tbn() : Krx62tbn(VntPluginParts::make("ETHERNET;BLUETOOTH", "KRX-62TBN", true)) {}

Krx62tbn::Krx62tbn(VntPluginParts parts)
    : _info(std::move(parts.info)),
      _params(std::move(parts.params)),
      _settings(std::move(parts.settings)),
      _referenceSettings(std::move(parts.referenceSettings)),
      _referenceParamDefs(std::move(parts.referenceParamDefs)),
      _regionParamDefs(std::move(parts.regionParamDefs)),
      _regionParameters(std::move(parts.regionParameters)) {}

}  // namespace app
