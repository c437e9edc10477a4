#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "SettingItem/Model/SettingItemModelBase.h"

namespace inputs {

// One titled group of settings.
struct SettingContainerModel {
    QString title;
    std::vector<std::shared_ptr<const SettingItemModelBase>> items;
};

}  // namespace inputs
