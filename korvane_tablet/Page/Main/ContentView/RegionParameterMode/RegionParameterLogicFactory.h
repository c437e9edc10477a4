/*
 * Binds a region id, a page and an environment once, so that each integer model of the row can be
 * turned into a logic for that region.
 */
#pragma once

#include <memory>

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterLogic.h"
#include "SettingItem/Logic/InputLogicFactory.h"

namespace app {

// Makes the logic of the integer cells of one region row; other items get none.
class RegionParameterLogicFactory : public inputs::InputLogicFactory {
public:
    RegionParameterLogicFactory(int regionId, RegionParameterPageNotifier& page,
                                const RegionParameterModeEnvironment& env)
        : _regionId(regionId), _page(page), _env(env) {}

    std::shared_ptr<inputs::BaseInputLogic<inputs::SettingInt>> intLogic(
        const std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>& model,
        const std::shared_ptr<inputs::InputStatusValue>& status) override {
        (void)status;
        // Each call makes a new logic; nothing is cached here.
        return std::make_shared<RegionParameterLogic>(_page, _env, model, _regionId);
    }

private:
    int _regionId;
    // Both references are passed on to the logics, so the page and the environment must outlive
    // them as well as this factory.
    RegionParameterPageNotifier& _page;
    const RegionParameterModeEnvironment& _env;
};

}  // namespace app
