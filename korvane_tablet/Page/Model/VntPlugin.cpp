/*
 * Moves the finished parts into const members, which then stay the same for the life of the
 * plug-in.
 */
#include "Page/Model/VntPlugin.h"

#include "Page/Model/VntPluginParts.h"

namespace app {

// The parts come in by value, so moving out of them leaves the caller's objects alone.
VntPlugin::VntPlugin(VntPluginParts parts)
    : _info(std::move(parts.info)),
      _params(std::move(parts.params)),
      _settings(std::move(parts.settings)),
      _referenceSettings(std::move(parts.referenceSettings)),
      _referenceParamDefs(std::move(parts.referenceParamDefs)),
      _regionParamDefs(std::move(parts.regionParamDefs)),
      _regionParameters(std::move(parts.regionParameters)) {}

}  // namespace app
