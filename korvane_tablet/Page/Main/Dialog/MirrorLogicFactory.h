/*
 * Lets a setting row be built around an input logic that already exists. The creator keeps the
 * shared MirrorInputLogic to push values in with show(), and the row gets the same object from the
 * call that matches its value type.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "Page/Main/Dialog/MirrorInputLogic.h"
#include "SettingItem/Logic/InputLogicFactory.h"

namespace app {

// Hands one MirrorInputLogic to the row built with it.
template <class T>
class MirrorLogicFactory : public inputs::InputLogicFactory {
public:
    explicit MirrorLogicFactory(std::shared_ptr<MirrorInputLogic<T>> logic) : _logic(std::move(logic)) {}

    std::shared_ptr<inputs::BaseInputLogic<inputs::SettingInt>> intLogic(
        const std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>&,
        const std::shared_ptr<inputs::InputStatusValue>&) override {
        // Chosen at compile time: when T is QString this return is discarded, as that pointer
        // would not convert to the integer logic.
        if constexpr (std::is_same_v<T, inputs::SettingInt>) return _logic;
        return nullptr;
    }
    std::shared_ptr<inputs::BaseInputLogic<QString>> stringLogic(
        const std::shared_ptr<const inputs::SettingItemModel<QString>>&,
        const std::shared_ptr<inputs::InputStatusValue>&) override {
        if constexpr (std::is_same_v<T, QString>) return _logic;
        return nullptr;
    }

private:
    std::shared_ptr<MirrorInputLogic<T>> _logic;
};

}  // namespace app
