/*
 * Pairs a row's logic with its model and builds the matching input widget. The logic's value type
 * is tested first and picks the branch; the model's class then picks the widget inside it. A pair
 * that fits nowhere, including a null logic or model, falls through to NotSetElement, so the
 * caller gets a widget rather than null.
 */
#include "SettingItem/SettingInputFactory.h"

#include <typeinfo>

#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/Model/SettingNumericDoubleModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/NotSetElement.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingIpField.h"
#include "SettingItem/SettingNumeric.h"

namespace inputs {

namespace {

template <class Model>
std::shared_ptr<const Model> exactly(const std::shared_ptr<const SettingItemModelBase>& model) {
    // typeid compares the dynamic class, so a class derived from Model is turned down here, where
    // a dynamic cast would accept it; the equality also makes the static cast below valid.
    if (!model || typeid(*model) != typeid(Model)) return nullptr;
    return std::static_pointer_cast<const Model>(model);
}

}  // namespace

SettingInputElement* SettingInputFactory::create(const std::shared_ptr<const SettingItemModelBase>& model,
                                                 const std::shared_ptr<InputLogicBase>& logic, QWidget* parent) {
    if (auto intLogic = std::dynamic_pointer_cast<BaseInputLogic<SettingInt>>(logic)) {
        if (auto dropdown = exactly<SettingDropdownModel>(model)) return new SettingDropdown(intLogic, dropdown, parent);
        if (auto numeric = exactly<SettingNumericIntModel>(model)) return new SettingNumeric(intLogic, numeric, parent);
    } else if (auto realLogic = std::dynamic_pointer_cast<BaseInputLogic<double>>(logic)) {
        if (auto numeric = exactly<SettingNumericDoubleModel>(model)) return new SettingNumeric(realLogic, numeric, parent);
    } else if (auto textLogic = std::dynamic_pointer_cast<BaseInputLogic<QString>>(logic)) {
        if (auto ip = exactly<SettingIpFieldModel>(model)) return new SettingIpField(textLogic, ip, parent);
    }
    return new NotSetElement(parent);
}

}  // namespace inputs
