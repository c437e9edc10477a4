/*
 * Describes an integer setting whose value is picked from a list. The caller fills Fields, and the
 * constructor moves the common part to the base and the entries to items, after which nothing can
 * be changed.
 */
#pragma once

#include <vector>

#include "SettingItem/Model/SelectItemRecord.h"
#include "SettingItem/Model/SettingItemModel.h"

namespace inputs {

// A choice among fixed entries (used with integer values).
class SettingDropdownModel : public SettingItemModel<SettingInt> {
public:
    struct Fields {
        QString id;
        QString label;
        QString unit;
        bool isLabelVisible = true;
        SettingInt defaultValue{};
        int order = 0;
        std::optional<std::vector<OnValueChangedProcess<SettingInt>>> valueChangedProcesses;
        std::optional<OnValueWrittenProcess<SettingInt>> valueWrittenProcess;
        std::vector<SelectItemRecord<SettingInt>> items;
    };

    explicit SettingDropdownModel(Fields f)
        : SettingItemModel<SettingInt>(std::move(f.id), std::move(f.label), std::move(f.unit), f.isLabelVisible,
                                       f.defaultValue, f.order, std::move(f.valueChangedProcesses),
                                       std::move(f.valueWrittenProcess)),
          items(std::move(f.items)) {}

    // The order matters: SettingDropdown adds the entries in this order and uses the position in
    // the box as the index here.
    const std::vector<SelectItemRecord<SettingInt>> items;
};

}  // namespace inputs
