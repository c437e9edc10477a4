#pragma once

#include "Page/Main/ContentView/EditorMode/RegionSettingLogic.h"
#include "SettingItem/Logic/InputLogicFactory.h"

namespace app {

class LayerDrawRecordNotifier;

// Gives every integer region parameter row of the area editor a new RegionSettingLogic; other
// rows get none. The rows keep a normal input status.
class RegionSettingLogicFactory : public inputs::InputLogicFactory {
public:
    explicit RegionSettingLogicFactory(LayerDrawRecordNotifier& model) : _model(model) {}

    std::shared_ptr<inputs::BaseInputLogic<inputs::SettingInt>> intLogic(
        const std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>& model,
        const std::shared_ptr<inputs::InputStatusValue>&) override {
        return std::make_shared<RegionSettingLogic>(_model, model);
    }

private:
    LayerDrawRecordNotifier& _model;
};

}  // namespace app
