#pragma once

#include "Page/Main/ViewMode.h"

namespace app {

// The state values the menu and tool bar operations read, as seen when the operations
// are built. Area, layer and slot values refer to the area editor's current area and
// layer (slot = number of layers x current area + current layer).
struct ToolOperationState {
    ViewMode viewMode = ViewMode::monitor;
    // The sensor's connecting value.
    bool connected = false;
    // The area editor is teaching or setting teaching up.
    bool teaching = false;
    // A write-all runs (a second one would do nothing).
    bool writingToSensor = false;
    // A connection's start-up or a Read All is filling the pages from the sensor.
    bool fillingPages = false;
    // Every area preview is selected (area 0's previews left out when it is the laser-off area).
    bool allPreviewsSelected = false;
    // The current area is 0 and the sensor information does not say "supports_laser_off_area" false.
    bool laserOffArea = false;

    // --- area editor ---
    bool areaCanUndo = false;            // history of the slot
    bool areaCanRedo = false;
    bool layerClipboardFilled = false;   // the layer copy host holds a layer
    bool areaModelDefault = true;        // LayerDrawRecordNotifier.isDefault
    bool areaCurrentLayerDefault = true; // isDefaultLayer of current area and layer
    bool areaModelEdited = false;        // some slot edited
    bool areaSlotEdited = false;         // the slot's record is present and edited

    // --- region-parameter editor ---
    bool regionLaserOffArea = false;     // laser-off test on the sensor service's information
    bool regionCopiedValues = false;
    bool regionPageDefault = true;
    bool regionAreaDefault = true;       // of the current area
    bool regionPageEdited = false;
    bool regionAreaEdited = false;

    // --- sensor-parameter editor ---
    bool parameterDefault = true;
    bool parameterDirty = false;

    // --- reference-area editor (current layer unless said) ---
    int currentLayerId = 0;
    // The sensor information's "number_of_layers" (1 when missing).
    int numberOfLayers = 1;
    bool referenceCanUndo = false;
    bool referenceCanRedo = false;
    bool referenceClipboardFilled = false;
    bool referenceLayerEdited = false;
    bool referenceAnyLayerEdited = false;
    bool referenceLayerEmpty = true;     // the current layer's edited record is empty
    bool referenceAllLayersDefault = true;

    // --- display (the multi-canvas controller) ---
    bool displayRange = true;
    bool displayIntensity = false;
    bool dataTableVisible = false;
};

}  // namespace app
