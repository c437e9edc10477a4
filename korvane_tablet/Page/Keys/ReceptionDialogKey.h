/*
 * Gives the progress dialog of each kind of sensor exchange its own key, so that it is possible to
 * tell which exchange is being waited for.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the progress dialogs of sensor exchanges (prefix "ReceptionDialog").
class ReceptionDialogKey : public WidgetTestIdentify {
public:
    // The first two texts, "ReceptionDialogIN" and "ReceptionDialogsIN", differ only by the small
    // "s", so match the whole text: a search for names ending in "IN" would find both.
    ReceptionDialogKey()
        : WidgetTestIdentify(QStringLiteral("ReceptionDialog"))
        , _inCmd(createUniqueKey(QStringLiteral("IN")))
        , _sinCmd(createUniqueKey(QStringLiteral("sIN")))
        , _rbCmd(createUniqueKey(QStringLiteral("RB")))
        , _ready(createUniqueKey(QStringLiteral("Ready")))
        , _paCmd(createUniqueKey(QStringLiteral("PA"))) {}

    const WidgetKey& inCmd() const { return _inCmd; }
    const WidgetKey& sinCmd() const { return _sinCmd; }
    const WidgetKey& rbCmd() const { return _rbCmd; }
    const WidgetKey& ready() const { return _ready; }
    const WidgetKey& paCmd() const { return _paCmd; }

private:
    WidgetKey _inCmd;
    WidgetKey _sinCmd;
    WidgetKey _rbCmd;
    WidgetKey _ready;
    WidgetKey _paCmd;
};

}  // namespace app
