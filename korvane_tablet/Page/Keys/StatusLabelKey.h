/*
 * Gives each label of the status bar a text of its own, fixed when the group is constructed.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the status bar's labels (prefix "StatusLabel").
class StatusLabelKey : public WidgetTestIdentify {
public:
    // Online and offline are two keys, "StatusLabelOnline" and "StatusLabelOffline", so a search
    // for one does not match an element marked with the other.
    StatusLabelKey()
        : WidgetTestIdentify(QStringLiteral("StatusLabel"))
        , _model(createUniqueKey(QStringLiteral("Model")))
        , _online(createUniqueKey(QStringLiteral("Online")))
        , _offline(createUniqueKey(QStringLiteral("Offline")))
        , _rec(createUniqueKey(QStringLiteral("Rec"))) {}

    const WidgetKey& model() const { return _model; }
    const WidgetKey& online() const { return _online; }
    const WidgetKey& offline() const { return _offline; }
    const WidgetKey& rec() const { return _rec; }

private:
    WidgetKey _model;
    WidgetKey _online;
    WidgetKey _offline;
    WidgetKey _rec;
};

}  // namespace app
