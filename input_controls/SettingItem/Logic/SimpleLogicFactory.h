/*
 * Offers one existing logic through the factory interface. The three overrides ignore both the
 * model and the status they are given: the one whose value type is T returns the shared logic, the
 * other two return null. All rows served this way share one object, so a value committed by one
 * row is the value the others read.
 */
#pragma once

#include <memory>

#include "SettingItem/Logic/InputLogicFactory.h"
#include "SettingItem/Logic/SimpleInputLogic.h"

namespace inputs {

// Hands its one logic to every row of its value type, whatever the model.
template <class T>
class SimpleLogicFactory : public InputLogicFactory {
public:
    explicit SimpleLogicFactory(std::shared_ptr<SimpleInputLogic<T>> logic) : _logic(std::move(logic)) {}

    const std::shared_ptr<SimpleInputLogic<T>>& logic() const { return _logic; }

    std::shared_ptr<BaseInputLogic<SettingInt>> intLogic(const std::shared_ptr<const SettingItemModel<SettingInt>>&,
                                                         const std::shared_ptr<InputStatusValue>&) override {
        // The test has to be `if constexpr`: with another T, _logic does not convert to this
        // return type, and the discarded branch is then not compiled for that T.
        if constexpr (std::is_same_v<T, SettingInt>) return _logic;
        return nullptr;
    }
    std::shared_ptr<BaseInputLogic<double>> doubleLogic(const std::shared_ptr<const SettingItemModel<double>>&,
                                                        const std::shared_ptr<InputStatusValue>&) override {
        if constexpr (std::is_same_v<T, double>) return _logic;
        return nullptr;
    }
    std::shared_ptr<BaseInputLogic<QString>> stringLogic(const std::shared_ptr<const SettingItemModel<QString>>&,
                                                         const std::shared_ptr<InputStatusValue>&) override {
        if constexpr (std::is_same_v<T, QString>) return _logic;
        return nullptr;
    }

private:
    std::shared_ptr<SimpleInputLogic<T>> _logic;
};

}  // namespace inputs
