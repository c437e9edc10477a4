#include "PluginLibraries.h"

#include "Engine.h"

namespace host {

namespace {

// On this platform Qt itself serves what each library offers; its registration
// entry only announces the plug-in to the engine.
void registerPlugin(engine::PluginRegistrar& registrar) {
    registrar.registerPlugin();
}

}  // namespace

void PluginLibraries::registerAll(engine::Engine& engine) {
    const std::pair<const char*, engine::PluginRegistrationEntry> libraries[] = {
        {kScreenInformation, &registerPlugin},
        {kBluetoothLowEnergy, &registerPlugin},
        {kUrlLauncher, &registerPlugin},
        {kWindowManagement, &registerPlugin},
    };
    for (const auto& [name, entry] : libraries) {
        engine::PluginRegistrar registrar = engine.registrarFor(name);
        entry(registrar);
    }
}

}  // namespace host
