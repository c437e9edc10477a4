#pragma once

#include <QString>

#include "SettingItem/Model/SettingValueType.h"

namespace inputs {

// What every setting model has, whatever its value type. Models are immutable
// and shared (std::shared_ptr<const ...>); one model may serve any number of rows.
class SettingItemModelBase {
public:
    virtual ~SettingItemModelBase() = default;
    virtual SettingValueType valueType() const = 0;

    const QString id;
    const QString label;
    const QString unit;
    const bool isLabelVisible;
    const int order;

protected:
    SettingItemModelBase(QString id_, QString label_, QString unit_, bool isLabelVisible_, int order_)
        : id(std::move(id_)), label(std::move(label_)), unit(std::move(unit_)),
          isLabelVisible(isLabelVisible_), order(order_) {}
};

}  // namespace inputs
