/*
 * Supplies fixed object names as static functions, so the code that builds the reference page's
 * controls and the code that looks them up can share one spelling.
 */
#pragma once

#include <QString>

namespace app {

// Object names of the reference page's controls.
struct ReferencePageKeys {
    static QString page() { return QStringLiteral("referencePage"); }
    static QString settingColumn() { return QStringLiteral("referencePage.settings"); }
    static QString regionPanel() { return QStringLiteral("referencePage.region"); }
    static QString regionStatus() { return QStringLiteral("referencePage.region.status"); }
    static QString regionHeader() { return QStringLiteral("referencePage.region.header"); }
    static QString regionBody() { return QStringLiteral("referencePage.region.body"); }
    static QString pointMode() { return QStringLiteral("referencePage.pointMode"); }
    static QString lineMode() { return QStringLiteral("referencePage.lineMode"); }
    static QString removeMode() { return QStringLiteral("referencePage.removeMode"); }
    static QString generate() { return QStringLiteral("referencePage.generate"); }
    static QString add() { return QStringLiteral("referencePage.add"); }
    // The text ends in "delete", unlike the function name, and differs from the one of
    // removeMode(), so a lookup has to go through this function rather than a name derived from
    // it.
    static QString remove() { return QStringLiteral("referencePage.delete"); }
    static QString table() { return QStringLiteral("referencePage.table"); }
};

}  // namespace app
