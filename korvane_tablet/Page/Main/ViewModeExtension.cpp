/*
 * Derives bit values, operation modes, expected sensor states and texts from the view mode. A page
 * leads to its operation through operation(), and that operation to a sensor state through
 * expectedState(). The name() texts follow the current language on each call, while the toString()
 * texts are fixed.
 */
#include "Page/Main/ViewModeExtension.h"

#include "i18n/LocaleSettings.h"

namespace app {

int ViewModeExtension::value(ViewMode mode) {
    // The index is shifted by one more place: monitor (0) gives 2, areaEditor (1) gives 4 and
    // refAreaEditor (6) gives 128, so bit 0 is never used.
    return 1 << (static_cast<int>(mode) + 1);
}

bool ViewModeExtension::contains(ViewMode mode, ViewMode other) {
    // Each mode has a single bit of its own, so this holds only when both modes are the same:
    // monitor against areaEditor is 2 & 4 = 0, which is not 2.
    return (value(mode) & value(other)) == value(mode);
}

OperationMode ViewModeExtension::operation(ViewMode mode) {
    switch (mode) {
        case ViewMode::monitor:
        case ViewMode::ioSimulation:
            return OperationMode::monitor;
        case ViewMode::options:
            return OperationMode::option;
        case ViewMode::areaEditor:
        case ViewMode::regionParameter:
        case ViewMode::sensorParameter:
        case ViewMode::refAreaEditor:
            // The four editing pages leave the switch for the shared return below, which also
            // covers a value outside the enumerators.
            break;
    }
    return OperationMode::editor;
}

std::optional<qor::SensorState> ViewModeExtension::expectedState(OperationMode operation) {
    switch (operation) {
        case OperationMode::monitor:
            return qor::SensorState::protectionMode;
        case OperationMode::editor:
            return qor::SensorState::noProtectionMode;
        case OperationMode::option:
            break;
    }
    return std::nullopt;
}

QString ViewModeExtension::name(ViewMode mode) {
    const auto& menu = LocaleSettings::instance().currentTranslations().common().sideMenu();
    switch (mode) {
        case ViewMode::monitor:
            return menu.monitor();
        case ViewMode::areaEditor:
            return menu.areaEdit();
        case ViewMode::regionParameter:
            return menu.regionParam();
        case ViewMode::sensorParameter:
            return menu.sensorParam();
        case ViewMode::ioSimulation:
            return menu.simulation();
        case ViewMode::options:
            return menu.option();
        case ViewMode::refAreaEditor:
            break;
    }
    return menu.refAreaEdit();
}

QString ViewModeExtension::toString(ViewMode mode) {
    // Indexed by the enumerator's number, so the order must match ViewMode. A mode added there
    // needs its name at the same position here, or the lookup gives a wrong name or reads past the
    // end.
    static const char* const names[] = {"monitor",         "areaEditor", "regionParameter", "sensorParameter",
                                        "ioSimulation",    "options",    "refAreaEditor"};
    return QStringLiteral("ViewMode.") + QLatin1String(names[static_cast<int>(mode)]);
}

QString ViewModeExtension::toString(OperationMode operation) {
    static const char* const names[] = {"monitor", "editor", "option"};
    return QStringLiteral("OperationMode.") + QLatin1String(names[static_cast<int>(operation)]);
}

}  // namespace app
