#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

#include "Common/Subscription.h"
#include "VntLib/State/SensorState.h"

namespace app {

// What the content view needs of the sensor service, the canvases, the editing pages,
// the recorder and the project file. The root page provides the one implementation
// over the shared state objects; every call is a plain forward.
class IContentViewServices {
public:
    virtual ~IContentViewServices() = default;

    // --- sensor ---------------------------------------------------------------
    virtual qor::SensorState sensorState() const = 0;
    virtual bool isConnected() const = 0;
    // The sensor information's "layer_mode" (0 when absent).
    virtual int layerMode() const = 0;
    virtual void setCurrentAcquisitionLayerId(bool isBluetooth, int layerId) = 0;
    // Ends an input/output simulation (a simulation request without values).
    virtual QCoro::Task<bool> endSimulation(bool restart) = 0;
    virtual QCoro::Task<> disconnect() = 0;
    // Stops the acquisition, sets the protection mode of the asked view mode's operation
    // and starts it again.
    virtual QCoro::Task<bool> startAcquisition() = 0;
    virtual QCoro::Task<bool> changeProtectionMode(bool protection) = 0;

    // --- area editor page state ---------------------------------------------------
    virtual int editorAreaId() const = 0;
    virtual int editorLayerId() const = 0;
    virtual bool isTeaching() const = 0;

    // --- canvases -------------------------------------------------------------
    virtual int displayedCanvasIndex() const = 0;
    virtual void setDisplayedCanvasIndex(int index) = 0;
    virtual void setVisibleSubPlot(bool visible) = 0;
    virtual void setCanvasCurrentAreaId(int areaId) = 0;
    virtual void setCanvasCurrentLayerId(int layerId) = 0;
    virtual bool isDistanceOnly() const = 0;
    // Stores the flag and notifies the canvas controller's listeners.
    virtual void setDistanceOnly(bool distanceOnly) = 0;
    virtual void clearAllMeasurement() = 0;
    // Hides the area and then the measurement layer of every canvas (resizing).
    virtual void hideCanvasLayers() = 0;
    // Shows them again and repaints every canvas with force.
    virtual void showCanvasLayersAndRepaint() = 0;
    virtual void repaintAllPreviews() = 0;

    // --- editing pages, in the order area, reference area, region parameters,
    //     sensor parameters --------------------------------------------------------
    virtual bool isAreaEdited() const = 0;
    virtual bool isReferenceAreaEdited() const = 0;
    virtual bool isRegionParameterEdited() const = 0;
    virtual bool isSensorParameterEdited() const = 0;

    // --- recording and project file --------------------------------------------------
    virtual bool isLogging() const = 0;
    virtual QCoro::Task<> stopLogging() = 0;
    // The program ends: a recording, or the end of one still writing, waits for the disk
    // at most the leaving bound; what it has not written is then taken back and told.
    virtual QCoro::Task<> leaveLogging() = 0;
    // Save as; true only when the file was written.
    virtual QCoro::Task<bool> saveAs() = 0;
    // The name part of the current project file path; "" without a project file.
    virtual QString projectFileName() const = 0;
    [[nodiscard]] virtual qor::Subscription listenProjectFileName(std::function<void()> listener) = 0;
};

}  // namespace app
