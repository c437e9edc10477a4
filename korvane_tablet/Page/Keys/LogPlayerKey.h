/*
 * Supplies the log player's object names as plain strings from static functions, with no group
 * object to create and no prefix joined at run time.
 */
#pragma once

#include <QString>

namespace app {

// Object names of the log player panel's controls, its table and the jump dialog.
struct LogPlayerKey {
    // QStringLiteral lays out the string data at compile time, so returning a name by value on
    // each call costs no copy of the characters.
    static QString panel() { return QStringLiteral("logPlayer.panel"); }
    static QString selectorLabel() { return QStringLiteral("logPlayer.selectorLabel"); }
    static QString fileName() { return QStringLiteral("logPlayer.fileName"); }
    static QString browse() { return QStringLiteral("logPlayer.browse"); }
    static QString logTime() { return QStringLiteral("logPlayer.logTime"); }
    static QString slider() { return QStringLiteral("logPlayer.slider"); }
    static QString toStart() { return QStringLiteral("logPlayer.toStart"); }
    static QString toPreviousOutputChange() { return QStringLiteral("logPlayer.toPreviousOutputChange"); }
    static QString play() { return QStringLiteral("logPlayer.play"); }
    static QString pause() { return QStringLiteral("logPlayer.pause"); }
    static QString toOutputChange() { return QStringLiteral("logPlayer.toOutputChange"); }
    static QString toLast() { return QStringLiteral("logPlayer.toLast"); }
    static QString table() { return QStringLiteral("logPlayer.table"); }
    static QString tableVeil() { return QStringLiteral("logPlayer.tableVeil"); }
    // The jump dialog's names begin with "logJump." instead of "logPlayer.", so a search by the
    // panel's prefix does not reach them.
    static QString jumpDialog() { return QStringLiteral("logJump.dialog"); }
    static QString jumpTimestamp() { return QStringLiteral("logJump.timestamp"); }
};

}  // namespace app
