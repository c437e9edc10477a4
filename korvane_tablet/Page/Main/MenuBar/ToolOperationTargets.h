#pragma once

#include <functional>

#include "Page/Main/MenuBar/ToolOperation.h"

namespace app {

// What the menu and tool bar operations call. The root page fills it from the shared
// state objects (file and display actions, edit logics, page states, sensor actions);
// an operation whose target is left empty is absent (its item disabled).
struct ToolOperationTargets {
    // Empties the record of keys the shortcut layer regards as held.
    std::function<void()> clearHeldKeys;

    // --- file (FileActionLogic) and help ---
    ToolOperation createNew, open, import, save, saveAs;
    ToolOperation showUsersManual;

    // --- area editor (AreaEditLogic, AreaEditOperationLogic) ---
    ToolOperation areaUndo, areaRedo, areaCopy, areaCut, areaPaste, areaDelete, areaReset, areaRotate;
    ToolOperation selectAll, deselect;

    // --- region-parameter editor (RegionParameterEditLogic) ---
    ToolOperation regionCopy, regionPaste, regionDelete, regionReset;

    // --- sensor-parameter editor (ParameterPageNotifier) ---
    ToolOperation parameterInitializeEditValues, parameterDiscardEditValue;

    // --- reference-area editor (ReferencePageNotifier), per layer ---
    std::function<void(int layer)> referenceUndo, referenceRedo, referenceCopy, referenceCut, referencePaste,
        referenceResetLayer, referenceDeleteLayer;
    // Forced repaint of every canvas's area layer.
    std::function<void()> repaintCanvasAreas;
    std::function<void(int layer)> repaintPreview;
    std::function<void()> repaintAllPreviews;

    // --- view (MeasurementSettingAction, DisplayActionLogic) ---
    ToolOperation switchDistanceDisplay, switchIntensityDisplay, toggleVisibleTable;

    // --- communication (SensorActionLogic) ---
    ToolOperation connectToSensor, disconnectSensor, showSensorInfo, rebootSensor, readAllSetting, writeAllSetting;
};

}  // namespace app
