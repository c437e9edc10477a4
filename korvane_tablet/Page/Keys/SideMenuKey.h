/*
 * Names the side menu's buttons and the answers of its confirmations, joining each suffix to the
 * "SideMenu" prefix once at construction.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the side menu's mode buttons, its expand button and the mode-change confirmations (prefix "SideMenu").
class SideMenuKey : public WidgetTestIdentify {
public:
    // A mode button and a confirmation answer are built alike: "Monitor" gives "SideMenuMonitor"
    // and "StopLogIsYes" gives "SideMenuStopLogIsYes". A new mode needs a suffix that none of
    // these uses, because equal texts make equal keys.
    SideMenuKey()
        : WidgetTestIdentify(QStringLiteral("SideMenu"))
        , _monitor(createUniqueKey(QStringLiteral("Monitor")))
        , _editor(createUniqueKey(QStringLiteral("Editor")))
        , _parameters(createUniqueKey(QStringLiteral("Parameters")))
        , _simulation(createUniqueKey(QStringLiteral("Simulation")))
        , _options(createUniqueKey(QStringLiteral("Options")))
        , _expand(createUniqueKey(QStringLiteral("Expand")))
        , _stopLogIsYes(createUniqueKey(QStringLiteral("StopLogIsYes")))
        , _stopLogIsNo(createUniqueKey(QStringLiteral("StopLogIsNo")))
        , _stopRecordIsYes(createUniqueKey(QStringLiteral("StopRecordIsYes")))
        , _stopRecordIsNo(createUniqueKey(QStringLiteral("StopRecordIsNo"))) {}

    const WidgetKey& monitor() const { return _monitor; }
    const WidgetKey& editor() const { return _editor; }
    const WidgetKey& parameters() const { return _parameters; }
    const WidgetKey& simulation() const { return _simulation; }
    const WidgetKey& options() const { return _options; }
    const WidgetKey& expand() const { return _expand; }
    // The stopLog and stopRecord questions have separate yes and no keys, so pressing an answer by
    // key also settles which of the two questions was open. Using one pair for both would lose
    // that distinction.
    const WidgetKey& stopLogIsYes() const { return _stopLogIsYes; }
    const WidgetKey& stopLogIsNo() const { return _stopLogIsNo; }
    const WidgetKey& stopRecordIsYes() const { return _stopRecordIsYes; }
    const WidgetKey& stopRecordIsNo() const { return _stopRecordIsNo; }

private:
    WidgetKey _monitor;
    WidgetKey _editor;
    WidgetKey _parameters;
    WidgetKey _simulation;
    WidgetKey _options;
    WidgetKey _expand;
    WidgetKey _stopLogIsYes;
    WidgetKey _stopLogIsNo;
    WidgetKey _stopRecordIsYes;
    WidgetKey _stopRecordIsNo;
};

}  // namespace app
