/*
 * Serves one cell's integer from the page state and sends committed values back to it. update()
 * takes a snapshot of the per-area flag, the region limit, the area id and the edit value;
 * setCurrentValue() works from that snapshot, so update() has to run first.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterLogic.h"

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"

namespace app {

RegionParameterLogic::RegionParameterLogic(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                                           std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> model,
                                           int regionId)
    : inputs::BaseInputLogic<inputs::SettingInt>(std::move(model), nullptr), _notifier(page), _env(env),
      _regionId(regionId) {
    // The listeners capture this, so their handles are kept in a member for the life of the logic.
    _subscriptions.push_back(page.listen([this] { notifyChanged(); }));
    _subscriptions.push_back(RegionParameterModeEnvironment::subscribe(env.listenSetDelayForEachArea,
                                                                      [this] { notifyChanged(); }));
    _subscriptions.push_back(RegionParameterModeEnvironment::subscribe(env.listenCurrentAreaId,
                                                                      [this] { notifyChanged(); }));
}

void RegionParameterLogic::update(QWidget* context) {
    (void)context;
    _isSetForEachArea = _env.perArea();
    const auto* service = _notifier.environment().service;
    _maxRegions = service ? service->information()->_getValue<int>("max_regions", 3) : 3;
    _currentAreaId = _env.areaId();
    // Needs _currentAreaId set just above. An unknown position or name, or a parameter without an
    // edit, yields none, and the cell falls back to the model's default.
    const auto value = _notifier.editValue(_currentAreaId, _regionId, model().id.toStdString());
    _currentEditValue = value ? static_cast<inputs::SettingInt>(*value) : model().defaultValue;
}

void RegionParameterLogic::setCurrentValue(inputs::SettingInt value) {
    const std::string id = model().id.toStdString();
    if (_isSetForEachArea) {
        // With _maxRegions 3, a commit of 40 goes to regions 0, 1 and 2, whichever region this
        // cell shows.
        for (int region = 0; region < _maxRegions; ++region) _notifier.updateEditValue(_currentAreaId, region, id, value);
    } else {
        _notifier.updateEditValue(_currentAreaId, _regionId, id, value);
    }
}

}  // namespace app
