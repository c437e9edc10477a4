#include "Page/Model/Krx62tbm.h"

#include "Page/Model/VntPluginParts.h"

namespace app {

Krx62tbm::Krx62tbm() : Krx62tbm(VntPluginParts::make("ETHERNET", "KRX-62TBM", false)) {}

Krx62tbm::Krx62tbm(VntPluginParts parts)
    : _info(std::move(parts.info)),
      _params(std::move(parts.params)),
      _settings(std::move(parts.settings)),
      _referenceSettings(std::move(parts.referenceSettings)),
      _referenceParamDefs(std::move(parts.referenceParamDefs)),
      _regionParamDefs(std::move(parts.regionParamDefs)),
      _regionParameters(std::move(parts.regionParameters)) {}

}  // namespace app
