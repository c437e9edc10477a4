#pragma once

#include <memory>

#include "Page/Main/ContentView/ParameterMode/ParameterInputLogic.h"
#include "SettingItem/Logic/InputLogicFactory.h"

namespace app {

// Gives every integer or text row of the sensor-parameter page a logic over the
// page state; real-valued rows get none.
class ParameterLogicFactory : public inputs::InputLogicFactory {
public:
    explicit ParameterLogicFactory(ParameterPageNotifier& page) : _page(page) {}

    std::shared_ptr<inputs::BaseInputLogic<inputs::SettingInt>> intLogic(
        const std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>& model,
        const std::shared_ptr<inputs::InputStatusValue>& status) override {
        return std::make_shared<ParameterInputLogic<inputs::SettingInt>>(_page, model, status);
    }
    std::shared_ptr<inputs::BaseInputLogic<QString>> stringLogic(
        const std::shared_ptr<const inputs::SettingItemModel<QString>>& model,
        const std::shared_ptr<inputs::InputStatusValue>& status) override {
        return std::make_shared<ParameterInputLogic<QString>>(_page, model, status);
    }

private:
    ParameterPageNotifier& _page;
};

}  // namespace app
