/*
 * Describes a number setting: the common fields plus the range, step, precision and look of its
 * input field. The constructor passes the common fields to SettingItemModel and copies the rest as
 * given, without checking them against each other. Whoever fills Fields therefore has to keep min
 * at or below max and the default within them.
 */
#pragma once

#include <optional>

#include <QMargins>

#include "SettingItem/Model/SettingItemModel.h"

namespace inputs {

// A number typed in a field and stepped with up/down buttons and arrow keys.
template <class T>
class SettingNumericModel : public SettingItemModel<T> {
public:
    struct Fields {
        QString id;
        QString label;
        QString unit;
        bool isLabelVisible = true;
        T defaultValue{};
        int order = 0;
        std::optional<std::vector<OnValueChangedProcess<T>>> valueChangedProcesses;
        std::optional<OnValueWrittenProcess<T>> valueWrittenProcess;
        T min{};
        // Both limits start at zero, so they have to be set: NumericFormat::clamp with the range 0
        // to 0 turns 5 into 0.
        T max{};
        // NumericFormat::fixed limits this to 0 to 12 digits when it writes a number.
        int fractionDigits = 0;
        T step{};
        bool commitOnRepeat = false;
        bool upDownVisible = true;
        T offset{};
        double width = 60;
        std::optional<QMargins> padding;
        bool autofocus = false;
    };

    explicit SettingNumericModel(Fields f)
        : SettingItemModel<T>(std::move(f.id), std::move(f.label), std::move(f.unit), f.isLabelVisible,
                              f.defaultValue, f.order, std::move(f.valueChangedProcesses),
                              std::move(f.valueWrittenProcess)),
          min(f.min), max(f.max), fractionDigits(f.fractionDigits), step(f.step), commitOnRepeat(f.commitOnRepeat),
          upDownVisible(f.upDownVisible), offset(f.offset), width(f.width), padding(f.padding),
          autofocus(f.autofocus) {}

    const T min;
    const T max;
    const int fractionDigits;
    const T step;
    const bool commitOnRepeat;
    const bool upDownVisible;
    const T offset;
    const double width;
    const std::optional<QMargins> padding;
    const bool autofocus;
};

}  // namespace inputs
