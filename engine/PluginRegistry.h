#pragma once

#include <string>
#include <vector>

#include "PluginRegistrar.h"

namespace engine {

// The engine's record of plug-in libraries: each registration is kept in the order
// it was made.
class PluginRegistry {
public:
    // The registrar a plug-in library registers itself with.
    PluginRegistrar registrarFor(const std::string& pluginName) { return PluginRegistrar(this, pluginName); }

    const std::vector<std::string>& registrations() const { return _registrations; }

private:
    friend class PluginRegistrar;
    void record(const std::string& pluginName) { _registrations.push_back(pluginName); }

    std::vector<std::string> _registrations;
};

}  // namespace engine
