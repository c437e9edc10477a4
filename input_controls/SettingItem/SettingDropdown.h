#pragma once

#include <memory>

#include "SettingItem/Logic/BaseInputLogic.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/SettingInputElement.h"

namespace inputs {

class DropdownBox;

// The choice input of a row. Choosing commits at once, only while the logic is
// enabled and not read-only; a box that cannot be used shows no arrow.
class SettingDropdown : public SettingInputElement {
    Q_OBJECT
public:
    SettingDropdown(std::shared_ptr<BaseInputLogic<SettingInt>> logic, std::shared_ptr<const SettingDropdownModel> model,
                    QWidget* parent = nullptr);

    void refresh() override;

    DropdownBox* box() const { return _box; }

private:
    std::shared_ptr<BaseInputLogic<SettingInt>> _logic;
    std::shared_ptr<const SettingDropdownModel> _model;
    DropdownBox* _box = nullptr;
};

}  // namespace inputs
