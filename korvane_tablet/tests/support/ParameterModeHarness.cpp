/*
 * Builds an emulated sensor from a model's own parameter lists, connects a real controller to it
 * over loopback, and feeds what the controller reads into the two parameter pages. Data runs from
 * the emulator through the controller's notifiers to listeners that pass it to the pages.
 * Construction follows a fixed order: service, pages, listeners, connection, information, model,
 * parameter lists. The environments read the harness fields when called, so a test can change
 * flags at any time.
 */
#include "support/ParameterModeHarness.h"

#include <cstdio>

#include <QCoro/QCoroTask>

#include "Page/Model/PluginFactory.h"

namespace app::testing_support {

void configureEmulatorForModel(emulator::SensorEmulator& sensor, const SensorModelBase& model, int maxAreas,
                               int maxRegions) {
    auto& m = sensor.model();
    m.setInformation("product_name", "5", model.information().modelName());
    m.setInformation("max_areas", "1", std::to_string(maxAreas));
    m.setInformation("max_regions", "1", std::to_string(maxRegions));
    m.setInformation("supports_multi_layer", "0", "1");
    m.setInformation("number_of_layers", "1", "2");
    auto toEmulated = [](const qor::ParameterDefinition& d, std::string value) {
        char width[8];
        // The width is sent as at least two hexadecimal digits: a length of 10 becomes "0A".
        std::snprintf(width, sizeof width, "%02X", d.length);
        return emulator::EmulatedParameter{d.name, std::string(d.type.code()), width, "U", std::move(value)};
    };
    m.sensorParameters.clear();
    for (const auto& d : *model.params()) {
        // Text parameters start with an address whatever their length; the others start as zeros
        // filling their width, so a length of 4 gives "0000".
        std::string value = d.type == qor::ParameterType::asciiString ? std::string("192.168.0.1")
                                                                      : std::string(static_cast<std::size_t>(d.length), '0');
        m.sensorParameters.push_back(toEmulated(d, value));
    }
    m.regionParameters.clear();
    for (const auto& d : *model.regionParamDefs()) {
        m.regionParameters.push_back(toEmulated(d, std::string(static_cast<std::size_t>(d.length), '0')));
    }
}

ParameterModeHarness::ParameterModeHarness(std::string modelName, int maxAreas, int maxRegions)
    : model(PluginFactory::make(modelName)) {
    // Without a model or a running emulator the controller, service and pages stay null, so a test
    // checks connected() before using them.
    if (!model || !sensor.start(0)) return;
    configureEmulatorForModel(sensor, *model, maxAreas, maxRegions);
    qor::SensorController::Options options;
    // The emulator was started on port 0, so its real port is known only now.
    options.tcpPort = sensor.port();
    options.bleKeySource = [] { return std::optional<qor::BluetoothPasswordKey>(); };
    controller = std::make_unique<qor::SensorController>(std::move(options));
    service = std::make_unique<ControllerParameterService>(*controller, [] { return std::string("127.0.0.1"); });

    // environment() copies the service pointer as it is at the call, so the service has to exist
    // before the pages are made.
    parameterPage = std::make_unique<ParameterPageNotifier>(environment());
    regionPage = std::make_unique<RegionParameterPageNotifier>(environment());

    // The root page's listeners on the sensor-side holders.
    auto& params = controller->parameterNotifier();
    // Listening starts before anything is loaded, so the lists and values that loading brings
    // reach the pages.
    _subscriptions.push_back(params.definitionsNotifier().listen([this] {
        std::vector<qor::ParameterDefinition> user;
        for (const auto& d : *controller->parameterNotifier().definitionsNotifier().value()) {
            // Parameters with other access levels are kept from the page's list of valid ones.
            if (d.access == qor::AccessType::user) user.push_back(d);
        }
        parameterPage->setValidParamList(user);
    }));
    _subscriptions.push_back(params.lastEntry().listen([this] {
        const auto& entry = controller->parameterNotifier().lastEntry().value();
        // An entry without a name or value is not passed on. The discard flag is read for each
        // entry, so a test can switch it between two loads.
        if (!entry.name.empty() && entry.value) parameterPage->setParameter(entry, editDiscardFlag);
    }));
    auto& regions = controller->regionParamNotifier();
    _subscriptions.push_back(regions.definitionsNotifier().listen([this] {
        std::vector<qor::ParameterDefinition> user;
        for (const auto& d : *controller->regionParamNotifier().definitionsNotifier().value()) {
            if (d.access == qor::AccessType::user) user.push_back(d);
        }
        regionPage->setValidParamList(user);
    }));
    _subscriptions.push_back(regions.lastEntry().listen([this] {
        const auto& entry = controller->regionParamNotifier().lastEntry().value();
        if (!entry.name.empty() && entry.value) regionPage->setParameter(entry, editDiscardFlag);
    }));

    // Each step needs the one before: selectModel() takes the geometry from the loaded
    // information, and the pages must know the model before the list values arrive. A failure
    // leaves connected() false, though the objects exist.
    if (!QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet))) return;
    if (!QCoro::waitFor(controller->loadInformation())) return;
    selectModel(model.get());
    if (!QCoro::waitFor(controller->loadParameterList())) return;
    if (!QCoro::waitFor(controller->loadRegionParameterList())) return;
    _connected = true;
}

ParameterModeHarness::~ParameterModeHarness() {
    // The listeners go first, so nothing that happens during the disconnect reaches the pages. The
    // controller is null when construction stopped early.
    _subscriptions.clear();
    if (controller) QCoro::waitFor(controller->disconnect());
}

ParameterModeEnvironment ParameterModeHarness::environment() {
    ParameterModeEnvironment env;
    env.service = service.get();
    env.sensorModel = [this] { return sensorModel.value(); };
    env.listenSensorModel = [this](std::function<void()> l) { return sensorModel.listen(std::move(l)); };
    env.isWritingToSensor = [this] { return isWritingToSensor; };
    env.setReadingFromSensor = [this](bool v) { isReadingFromSensor = v; };
    env.isImporting = [this] { return isImporting; };
    return env;
}

RegionParameterModeEnvironment ParameterModeHarness::regionEnvironment() {
    RegionParameterModeEnvironment env;
    env.isSetDelayForEachArea = [this] { return perArea.value(); };
    env.listenSetDelayForEachArea = [this](std::function<void()> l) { return perArea.listen(std::move(l)); };
    // Completes at once without asking the sensor; the listeners of `perArea` are the only ones
    // told.
    env.setSetDelayForEachArea = [this](bool v) -> QCoro::Task<> {
        perArea.set(v);
        co_return;
    };
    env.currentAreaId = [this] { return currentAreaId.value(); };
    env.listenCurrentAreaId = [this](std::function<void()> l) { return currentAreaId.listen(std::move(l)); };
    env.setCurrentAreaId = [this](int v) { currentAreaId.set(v); };
    env.isAllSelect = [this] { return allSelected; };
    env.selectedAreaIds = [this] { return selectedAreas; };
    // Notes the request and ends the all-areas selection, but leaves `selectedAreas` and
    // `currentAreaId` to the test.
    env.selectSingleArea = [this](int a) {
        allSelected = false;
        singleSelections.push_back(a);
    };
    return env;
}

// A model may be selected only after the information was loaded. In both branches `sensorModel` is
// set last, so its listeners find the pages already cleared or filled.
void ParameterModeHarness::selectModel(const SensorModelBase* selected) {
    if (!selected) {
        regionPage->clear();
        parameterPage->clearParams();
        sensorModel.set(nullptr);
        return;
    }
    const auto info = controller->_info();
    const int areas = info->_getValue<int>("max_areas", 32);
    const int regionCount = info->_getValue<int>("max_regions", 3);
    // The controller's holder and the page are sized from the same two numbers, 4 areas and 3
    // regions by default, so a value read for an area and region has its place on the page.
    controller->regionParamNotifier().initializeData(areas, regionCount);
    std::vector<std::string> ids;
    for (const auto& item : selected->regionParameters()) ids.push_back(item->id.toStdString());
    // The page is sized and given its parameter ids before the models for those ids are attached.
    regionPage->initialize(areas, regionCount, ids);
    regionPage->setParameterModels(selected->regionParameters());
    parameterPage->setParamModels(selected->settings().getSettingItemModels());
    sensorModel.set(selected);
}

}  // namespace app::testing_support
