#pragma once

#include <string>

namespace engine {

class PluginRegistry;

// Handed to a plug-in library's registration entry for one plug-in name.
class PluginRegistrar {
public:
    PluginRegistrar(PluginRegistry* registry, std::string pluginName)
        : _registry(registry), _pluginName(std::move(pluginName)) {}

    const std::string& pluginName() const { return _pluginName; }

    // Records that the plug-in is registered with the engine.
    void registerPlugin();

private:
    PluginRegistry* _registry;
    std::string _pluginName;
};

// The registration entry every plug-in library exports.
using PluginRegistrationEntry = void (*)(PluginRegistrar& registrar);

}  // namespace engine
