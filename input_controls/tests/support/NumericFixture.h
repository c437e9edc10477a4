/*
 * Builders for tests of numeric inputs: a logic object whose commits can be read back, and an
 * integer model made from a few values.
 */
#pragma once

#include <memory>
#include <vector>

#include "SettingItem/Logic/SimpleInputLogic.h"
#include "SettingItem/Model/SettingNumericDoubleModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"

namespace inputs::test {

// A SimpleInputLogic that records every committed value.
template <class T>
struct RecordingLogic {
    explicit RecordingLogic(T initial)
        : commits(std::make_shared<std::vector<T>>()),
          logic(std::make_shared<SimpleInputLogic<T>>(initial, [c = commits](const T& v) { c->push_back(v); })) {}
    // Must stay declared before logic: members are initialized in declaration order, and the
    // lambda copies this pointer. That copy keeps the list alive as long as the callback.
    std::shared_ptr<std::vector<T>> commits;
    std::shared_ptr<SimpleInputLogic<T>> logic;
};

inline std::shared_ptr<const SettingNumericIntModel> intModel(SettingInt min, SettingInt max, SettingInt step,
                                                              bool commitOnRepeat = false) {
    // Fields not set here keep their defaults.
    SettingNumericIntModel::Fields f;
    f.min = min;
    f.max = max;
    f.step = step;
    f.commitOnRepeat = commitOnRepeat;
    return std::make_shared<const SettingNumericIntModel>(f);
}

}  // namespace inputs::test
