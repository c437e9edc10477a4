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

namespace emulator {

// A whole sensor of one supported model on an emulator: its information and
// parameter lists, the area, reference, simulation and scan commands, and
// scans of a room with a person walking in it. Made by
// SensorEmulator::installDefaultSensor; the parts stay reachable so that a
// test can still adjust them. The password step "#PA" is refused ("31")
// until enablePassword gives the key and password to check it with.
class DefaultSensor {
public:
    DefaultSensor(SensorEmulator& emulator, SensorModelKind model);

    // "KRX-62TBM" / "KRX-62TBN" in any letter case, with or without hyphens
    // and blanks around; none for any other text.
    static std::optional<SensorModelKind> modelFromName(std::string_view name);
    static std::string modelName(SensorModelKind model);

    // Fills an emulator model with the information and parameter lists of a model.
    static void describe(EmulatorModel& model, SensorModelKind kind);

    // Checks "#PA" against this key and password from now on.
    void enablePassword(const EmulatorAes128::Block& key, std::string password);

    SensorModelKind model() const { return _model; }
    AreaCommands& areas() { return _areas; }
    MeasurementCommands& scans() { return _scans; }
    ReferenceCommands& reference() { return _reference; }
    EmulatorBluetoothAuth* password() { return _password.get(); }
    const RoomScene& scene() const { return _scene; }

private:
    double _seconds() const;

    SensorEmulator& _emulator;
    SensorModelKind _model;
    AreaCommands _areas;
    MeasurementCommands _scans;
    ReferenceCommands _reference;
    RoomScene _scene;
    std::unique_ptr<EmulatorBluetoothAuth> _password;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace emulator
