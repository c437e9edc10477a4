/*
 * Turns a model whose value type is known only at run time into the logic that serves it. logicFor
 * reads the model's value type, casts the pointer to the matching typed model and passes it on
 * with the status to one of three virtual creators, which return null here. A derived factory
 * overrides the creators for the types it supports, so callers have to expect null for the others.
 */
#pragma once

#include <memory>

#include "SettingItem/Logic/BaseInputLogic.h"

namespace inputs {

// Creates the logic of a row from its model and the row's status observable.
// Each operation gives none unless a factory overrides it.
class InputLogicFactory {
public:
    virtual ~InputLogicFactory() = default;

    virtual std::shared_ptr<BaseInputLogic<SettingInt>> intLogic(
        const std::shared_ptr<const SettingItemModel<SettingInt>>& model,
        const std::shared_ptr<InputStatusValue>& status) {
        (void)model;
        (void)status;
        return nullptr;
    }
    virtual std::shared_ptr<BaseInputLogic<double>> doubleLogic(
        const std::shared_ptr<const SettingItemModel<double>>& model,
        const std::shared_ptr<InputStatusValue>& status) {
        (void)model;
        (void)status;
        return nullptr;
    }
    virtual std::shared_ptr<BaseInputLogic<QString>> stringLogic(
        const std::shared_ptr<const SettingItemModel<QString>>& model,
        const std::shared_ptr<InputStatusValue>& status) {
        (void)model;
        (void)status;
        return nullptr;
    }

    // The logic for `model` by its value type (none for an unknown type).
    std::shared_ptr<InputLogicBase> logicFor(const std::shared_ptr<const SettingItemModelBase>& model,
                                             const std::shared_ptr<InputStatusValue>& status) {
        if (!model) return nullptr;
        // The value type picks the creator and the cast then confirms it, because the creators
        // need the typed pointer. A SettingDropdownModel, for example, reports integer and derives
        // from SettingItemModel<SettingInt>, so it reaches intLogic. If the cast fails, the case
        // breaks out to the null return.
        switch (model->valueType()) {
        case SettingValueType::integer:
            if (auto typed = std::dynamic_pointer_cast<const SettingItemModel<SettingInt>>(model)) {
                return intLogic(typed, status);
            }
            break;
        case SettingValueType::real:
            if (auto typed = std::dynamic_pointer_cast<const SettingItemModel<double>>(model)) {
                return doubleLogic(typed, status);
            }
            break;
        case SettingValueType::text:
            if (auto typed = std::dynamic_pointer_cast<const SettingItemModel<QString>>(model)) {
                return stringLogic(typed, status);
            }
            break;
        }
        return nullptr;
    }
};

}  // namespace inputs
