/*
 * Builds one fixed text for each action bar element by joining the group's prefix and a suffix,
 * and hands the results out as read-only references. The texts are computed once, in the
 * constructor, and stay the same while the group lives. A key is put on an element with
 * WidgetKey::applyTo, and a search finds that element by building the same text again.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the action bar's buttons and the confirmations they open (prefix "ActionBar").
class ActionBarKey : public WidgetTestIdentify {
public:
    // The base is constructed before the members, which createUniqueKey needs because it reads the
    // prefix stored there. The suffix follows with no separator, so "Connection" gives
    // "ActionBarConnection". A suffix used twice here would give two equal keys, and their
    // elements could not be told apart.
    ActionBarKey()
        : WidgetTestIdentify(QStringLiteral("ActionBar"))
        , _connection(createUniqueKey(QStringLiteral("Connection")))
        , _resumeStop(createUniqueKey(QStringLiteral("ResumeStop")))
        , _flipLR(createUniqueKey(QStringLiteral("FlipLR")))
        , _log(createUniqueKey(QStringLiteral("Log")))
        , _information(createUniqueKey(QStringLiteral("Information")))
        , _disconnection(createUniqueKey(QStringLiteral("Disconnection")))
        , _reboot(createUniqueKey(QStringLiteral("Reboot")))
        , _yesReboot(createUniqueKey(QStringLiteral("YesReboot")))
        , _noReboot(createUniqueKey(QStringLiteral("NoReboot")))
        , _rebootError(createUniqueKey(QStringLiteral("RebootError")))
        , _yesFinishLogPlay(createUniqueKey(QStringLiteral("YesFinishLogPlay")))
        , _noFinishLogPlay(createUniqueKey(QStringLiteral("NoFinishLogPlay")))
        , _yesFinishLogRec(createUniqueKey(QStringLiteral("YesFinishLogRec")))
        , _noFinishLogRec(createUniqueKey(QStringLiteral("NoFinishLogRec"))) {}

    // The reference points into this group and is valid only as long as the group is; copy the key
    // to keep it longer.
    const WidgetKey& connection() const { return _connection; }
    const WidgetKey& resumeStop() const { return _resumeStop; }
    const WidgetKey& flipLR() const { return _flipLR; }
    const WidgetKey& log() const { return _log; }
    const WidgetKey& information() const { return _information; }
    const WidgetKey& disconnection() const { return _disconnection; }
    const WidgetKey& reboot() const { return _reboot; }
    const WidgetKey& yesReboot() const { return _yesReboot; }
    const WidgetKey& noReboot() const { return _noReboot; }
    const WidgetKey& rebootError() const { return _rebootError; }
    const WidgetKey& yesFinishLogPlay() const { return _yesFinishLogPlay; }
    const WidgetKey& noFinishLogPlay() const { return _noFinishLogPlay; }
    const WidgetKey& yesFinishLogRec() const { return _yesFinishLogRec; }
    const WidgetKey& noFinishLogRec() const { return _noFinishLogRec; }

private:
    WidgetKey _connection;
    WidgetKey _resumeStop;
    WidgetKey _flipLR;
    WidgetKey _log;
    WidgetKey _information;
    WidgetKey _disconnection;
    WidgetKey _reboot;
    WidgetKey _yesReboot;
    WidgetKey _noReboot;
    WidgetKey _rebootError;
    WidgetKey _yesFinishLogPlay;
    WidgetKey _noFinishLogPlay;
    WidgetKey _yesFinishLogRec;
    WidgetKey _noFinishLogRec;
};

}  // namespace app
