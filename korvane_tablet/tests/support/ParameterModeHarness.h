#pragma once

// The parameter pages wired the way the root page wires them, over a sensor
// controller connected to the loopback sensor emulator. Shared by the
// parameter-mode test programs.
#include <memory>
#include <string>
#include <vector>

#include "Common/ObservableValue.h"
#include "Page/Main/ContentView/ParameterMode/ControllerParameterService.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Model/SensorModelBase.h"
#include "SensorEmulator.h"
#include "VntLib/Controller/SensorController.h"

namespace app::testing_support {

// Configures the emulator as a multi-layer sensor of the given model: its
// product name, geometry and the model's sensor and region parameter lists
// with their initial values.
void configureEmulatorForModel(emulator::SensorEmulator& sensor, const SensorModelBase& model, int maxAreas,
                               int maxRegions);

class ParameterModeHarness {
public:
    // Starts the emulator for the model, connects, reads the information and
    // both parameter lists, selects the model.
    ParameterModeHarness(std::string modelName, int maxAreas = 4, int maxRegions = 3);
    ~ParameterModeHarness();

    bool connected() const { return _connected; }

    emulator::SensorEmulator sensor;
    std::unique_ptr<qor::SensorController> controller;
    std::unique_ptr<ControllerParameterService> service;
    std::unique_ptr<SensorModelBase> model;

    qor::ObservableValue<const SensorModelBase*> sensorModel{nullptr};
    bool isWritingToSensor = false;
    bool isReadingFromSensor = false;
    bool editDiscardFlag = false;
    bool isImporting = false;
    qor::ObservableValue<bool> perArea{false};
    qor::ObservableValue<int> currentAreaId{0};
    bool allSelected = false;
    std::vector<int> selectedAreas;
    std::vector<int> singleSelections;

    std::unique_ptr<ParameterPageNotifier> parameterPage;
    std::unique_ptr<RegionParameterPageNotifier> regionPage;

    ParameterModeEnvironment environment();
    RegionParameterModeEnvironment regionEnvironment();

    // The model chosen (or none): what the root's model listener does.
    void selectModel(const SensorModelBase* selected);

private:
    std::vector<qor::Subscription> _subscriptions;
    bool _connected = false;
};

}  // namespace app::testing_support
