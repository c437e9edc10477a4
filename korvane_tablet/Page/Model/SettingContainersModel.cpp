/*
 * Flattens the groups into one list.
 */
#include "Page/Model/SettingContainersModel.h"

namespace app {

// Copies the shared pointers only, so the result refers to the same items as the groups; empty
// groups add nothing.
std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> SettingContainersModel::getSettingItemModels() const {
    std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> items;
    for (const auto& container : _containers) items.insert(items.end(), container.items.begin(), container.items.end());
    return items;
}

}  // namespace app
