#pragma once

#include <memory>
#include <vector>

#include "SettingItem/Model/SettingContainerModel.h"

namespace app {

// The titled groups of a model's sensor parameter items, in display order.
class SettingContainersModel {
public:
    SettingContainersModel() = default;
    explicit SettingContainersModel(std::vector<inputs::SettingContainerModel> containers)
        : _containers(std::move(containers)) {}

    const std::vector<inputs::SettingContainerModel>& containers() const { return _containers; }

    // A new list of every item of every group: groups in order, items in order.
    std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> getSettingItemModels() const;

private:
    std::vector<inputs::SettingContainerModel> _containers;
};

}  // namespace app
