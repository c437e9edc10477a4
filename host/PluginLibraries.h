#pragma once

namespace engine {
class Engine;
}

namespace host {

// The plug-in libraries the program registers with the engine, in this order:
// screen information, Bluetooth LE, URL launching, window management.
class PluginLibraries {
public:
    static constexpr const char* kScreenInformation = "ScreenInformation";
    static constexpr const char* kBluetoothLowEnergy = "BluetoothLowEnergy";
    static constexpr const char* kUrlLauncher = "UrlLauncher";
    static constexpr const char* kWindowManagement = "WindowManagement";

    static void registerAll(engine::Engine& engine);
};

}  // namespace host
