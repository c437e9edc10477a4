#pragma once

#include <memory>

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "SettingItem/Logic/BaseInputLogic.h"

namespace app {

class RegionParameterPageNotifier;

// The logic of one cell of the region-parameter rows: region `regionId` of the
// current area. In per-area mode a committed value goes to every region of the
// area. Rebuilds its cell when the page state, the per-area flag or the current
// area changes.
class RegionParameterLogic : public inputs::BaseInputLogic<inputs::SettingInt> {
public:
    RegionParameterLogic(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                         std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> model, int regionId);

    void update(QWidget* context) override;
    inputs::SettingInt currentValue() const override { return _currentEditValue; }
    void setCurrentValue(inputs::SettingInt value) override;

private:
    RegionParameterPageNotifier& _notifier;
    const RegionParameterModeEnvironment& _env;
    bool _isSetForEachArea = false;
    int _currentAreaId = 0;
    int _regionId;
    inputs::SettingInt _currentEditValue = 0;
    int _maxRegions = 3;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
