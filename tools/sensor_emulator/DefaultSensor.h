#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AreaCommands.h"
#include "EmulatorAes128.h"
#include "EmulatorBluetoothAuth.h"
#include "MeasurementCommands.h"
#include "ReferenceCommands.h"
#include "RoomScene.h"
#include "SensorEmulator.h"
#include "SensorModelKind.h"
#include "SensorProfile.h"

namespace emulator {

// A whole sensor of one supported model on an emulator: its information and
// parameter lists, the area, reference, simulation and scan commands, and
// scans of a room with a person walking in it. Made by
// SensorEmulator::installDefaultSensor; the parts stay reachable so that a
// test can still adjust them. The password step "#PA" is refused ("31")
// until enablePassword gives the key and password to check it with. The
// profile chooses the model, the area geometry and whether the sensor already
// holds a configuration.
class DefaultSensor {
public:
    DefaultSensor(SensorEmulator& emulator, const SensorProfile& profile);

    // "KRX-62TBM" / "KRX-62TBN" in any letter case, with or without hyphens
    // and blanks around; none for any other text.
    static std::optional<SensorModelKind> modelFromName(std::string_view name);
    static std::string modelName(SensorModelKind model);

    // Fills an emulator model with the information and parameter lists of a
    // profile, and with its parameter values when it is populated.
    static void describe(EmulatorModel& model, const SensorProfile& profile);

    // Checks "#PA" against this key and password from now on.
    void enablePassword(const EmulatorAes128::Block& key, std::string password);

    SensorModelKind model() const { return _profile.model; }
    const SensorProfile& profile() const { return _profile; }
    AreaCommands& areas() { return _areas; }
    MeasurementCommands& scans() { return _scans; }
    ReferenceCommands& reference() { return _reference; }
    EmulatorBluetoothAuth* password() { return _password.get(); }
    const RoomScene& scene() const { return _scene; }

private:
    double _seconds() const;
    // Regions of every type in the areas, region parameters and a reference area.
    void _populate();

    SensorEmulator& _emulator;
    SensorProfile _profile;
    AreaCommands _areas;
    MeasurementCommands _scans;
    ReferenceCommands _reference;
    RoomScene _scene;
    std::unique_ptr<EmulatorBluetoothAuth> _password;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace emulator
