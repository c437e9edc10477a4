/*
 * Makes a new ReferenceSettingLogic for each integer item, all tied to the one page given at
 * construction, which therefore has to outlive the factory and every logic it has handed out.
 */
#pragma once

#include <memory>

#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingLogic.h"
#include "SettingItem/Logic/InputLogicFactory.h"

namespace app {

// Gives every reference parameter row a ReferenceSettingLogic.
class ReferenceSettingLogicFactory : public inputs::InputLogicFactory {
public:
    explicit ReferenceSettingLogicFactory(ReferencePageNotifier& page) : _page(page) {}
    std::shared_ptr<inputs::BaseInputLogic<inputs::SettingInt>> intLogic(
        const std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>& model,
        const std::shared_ptr<inputs::InputStatusValue>& status) override {
        // Model and status are passed on as shared pointers, not copied.
        return std::make_shared<ReferenceSettingLogic>(_page, model, status);
    }

private:
    ReferencePageNotifier& _page;
};

}  // namespace app
