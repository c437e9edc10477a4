/*
 * Supplies the object names of the options page and of the license screens as strings from static
 * functions. Most are fixed literals, while the names of the drawing controls are put together
 * from the trace and mode the caller passes. The page's own controls share the "optionPage."
 * prefix, and the license screens use prefixes of their own. There is no state, so the functions
 * can be called in any order.
 */
#pragma once

#include <QString>

namespace app {

// Names of the options page's controls (objectName), for tests and automation. The
// logging rows are built by LoggingSettingElement under the screen key "optionPage".
struct OptionPageKey {
    // The bare name without a dot belongs to the page itself; its sections and controls add a dot
    // and their own part.
    static QString page() { return QStringLiteral("optionPage"); }
    static QString list() { return QStringLiteral("optionPage.list"); }
    static QString connectionSection() { return QStringLiteral("optionPage.connection"); }
    static QString measurementSection() { return QStringLiteral("optionPage.measurement"); }
    static QString areaEditSection() { return QStringLiteral("optionPage.areaEdit"); }
    static QString loggingSection() { return QStringLiteral("optionPage.logging"); }
    static QString aboutSection() { return QStringLiteral("optionPage.about"); }

    static QString ipAddress() { return QStringLiteral("optionPage.ipAddress"); }
    static QString ipAddressNote() { return QStringLiteral("optionPage.ipAddressNote"); }
    static QString displayRange() { return QStringLiteral("optionPage.displayRange"); }
    static QString displayIntensity() { return QStringLiteral("optionPage.displayIntensity"); }
    // trace "range" or "intensity"; mode "polygon", "line" or "dot"
    static QString drawMode(const QString& trace, const QString& mode) {
        // Both places are filled in one call, so a percent sign in the trace is not taken for a
        // place of the mode. With "range" and "line" the result is
        // "optionPage.rangeDrawMode.line". The arguments are not checked: another word simply
        // gives a name that no search for the listed ones finds.
        return QStringLiteral("optionPage.%1DrawMode.%2").arg(trace, mode);
    }
    // Follows the same pattern with the trace alone: "intensity" gives
    // "optionPage.intensityDotSize".
    static QString dotSize(const QString& trace) { return QStringLiteral("optionPage.%1DotSize").arg(trace); }
    static QString errorAsMaxRange() { return QStringLiteral("optionPage.errorPlotting.maxRange"); }
    static QString errorAsZero() { return QStringLiteral("optionPage.errorPlotting.zero"); }
    static QString distanceOnly() { return QStringLiteral("optionPage.distanceOnly"); }
    static QString distanceOnlyLabel() { return QStringLiteral("optionPage.distanceOnlyLabel"); }
    static QString groupSteps() { return QStringLiteral("optionPage.groupSteps"); }
    static QString perArea() { return QStringLiteral("optionPage.perArea"); }
    static QString perRegion() { return QStringLiteral("optionPage.perRegion"); }

    // Returns the same text as page(), so the prefix of the logging rows follows if the page's
    // name changes; the literals of the other controls do not and must be changed by hand.
    static QString screen() { return page(); }  // prefix of the logging rows
    static QString saveDestination() { return QStringLiteral("optionPage.saveDestination"); }
    static QString freeSpace() { return QStringLiteral("optionPage.freeSpace"); }
    static QString filePrefix() { return QStringLiteral("optionPage.filePrefix"); }
    static QString splitMinutes() { return QStringLiteral("optionPage.splitMinutes"); }
    static QString maxLoggingTime() { return QStringLiteral("optionPage.maxLoggingTime"); }
    static QString ignoreMaxLoggingTime() { return QStringLiteral("optionPage.ignoreMaxLoggingTime"); }
    static QString notShowDialog() { return QStringLiteral("optionPage.notShowDialog"); }

    static QString version() { return QStringLiteral("optionPage.version"); }
    static QString manual() { return QStringLiteral("optionPage.manual"); }
    static QString licenses() { return QStringLiteral("optionPage.licenses"); }

    // These names do not start with "optionPage", so a search by that prefix leaves the license
    // screens out.
    static QString licensePage() { return QStringLiteral("licensePage"); }
    static QString licenseBack() { return QStringLiteral("licensePage.back"); }
    static QString licenseList() { return QStringLiteral("licensePage.list"); }
    static QString licenseDetail() { return QStringLiteral("licenseDetail"); }

    // Every function is static, so an instance would serve no purpose and cannot be made.
    OptionPageKey() = delete;
};

}  // namespace app
