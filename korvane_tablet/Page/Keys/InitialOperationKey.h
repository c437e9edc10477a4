/*
 * Gives each choice of the initial operation dialog, and the button that confirms it, a text that
 * stays fixed from construction on.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the choices of the initial operation dialog and its OK button (prefix "InitialOperation").
class InitialOperationKey : public WidgetTestIdentify {
public:
    // The suffix keeps its own capitals, so the button is "InitialOperationOK" and not
    // "InitialOperationOk". Changing a suffix changes the element's objectName, and a search that
    // spells out the old text then finds nothing.
    InitialOperationKey()
        : WidgetTestIdentify(QStringLiteral("InitialOperation"))
        , _connectSensor(createUniqueKey(QStringLiteral("ConnectSensor")))
        , _createNewProject(createUniqueKey(QStringLiteral("CreateNewProject")))
        , _openProject(createUniqueKey(QStringLiteral("OpenProject")))
        , _playLog(createUniqueKey(QStringLiteral("PlayLog")))
        , _ok(createUniqueKey(QStringLiteral("OK"))) {}

    const WidgetKey& connectSensor() const { return _connectSensor; }
    const WidgetKey& createNewProject() const { return _createNewProject; }
    const WidgetKey& openProject() const { return _openProject; }
    const WidgetKey& playLog() const { return _playLog; }
    const WidgetKey& ok() const { return _ok; }

private:
    WidgetKey _connectSensor;
    WidgetKey _createNewProject;
    WidgetKey _openProject;
    WidgetKey _playLog;
    WidgetKey _ok;
};

}  // namespace app
