#pragma once

#include <QString>
#include <utility>

#include "Page/Keys/WidgetKey.h"

namespace app {

// Base of every key group: the group's prefix, put directly before each key's suffix.
class WidgetTestIdentify {
public:
    explicit WidgetTestIdentify(QString prefix) : _prefix(std::move(prefix)) {}
    virtual ~WidgetTestIdentify() = default;

    const QString& prefix() const { return _prefix; }
    WidgetKey createUniqueKey(const QString& suffix) const { return WidgetKey(_prefix + suffix); }

private:
    QString _prefix;
};

}  // namespace app
