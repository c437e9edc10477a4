#include "PluginRegistrar.h"

#include "PluginRegistry.h"

namespace engine {

void PluginRegistrar::registerPlugin() {
    _registry->record(_pluginName);
}

}  // namespace engine
