#pragma once

#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include "VntLib/Data/Information/VntInformation.h"

class QWidget;

namespace qor {
class AreaDataNotifier;
}

namespace app {

class EditorModePageNotifier;
class SensorServiceProvider;

// What the area edit model and its operations reach beyond themselves: the sensor side, the root
// state's flags, the page state, the preview list, the canvases and the preferences. The root
// page provides the one implementation over its shared state objects; every call is a plain
// forward, so the area editor's classes can be built and tested on their own.
class IAreaEditorServices {
public:
    virtual ~IAreaEditorServices() = default;

    // --- sensor side ----------------------------------------------------------------------
    // The current sensor information (never null).
    virtual std::shared_ptr<const qor::VntInformation> information() const = 0;
    virtual bool isConnected() const = 0;
    // The sensor service; null where there is none.
    virtual SensorServiceProvider* sensorService() = 0;
    // The sensor-side area data holder.
    virtual qor::AreaDataNotifier& areaDataNotifier() = 0;

    // --- root state -------------------------------------------------------------------------
    virtual bool isAreaEditorMode() const = 0;
    virtual bool isRegionParameterMode() const = 0;
    virtual bool isRefAreaEditorMode() const = 0;
    virtual bool editDiscardFlag() const = 0;
    virtual void setEditDiscardFlag(bool value) = 0;
    virtual bool isWritingToSensor() const = 0;
    virtual void setIsWritingToSensor(bool value) = 0;
    virtual bool isReadingFromSensor() const = 0;
    virtual void setIsReadingFromSensor(bool value) = 0;
    // A project file is being imported (read without the check of its sensor model).
    virtual bool isImportingProject() const = 0;

    // --- area editor page state ----------------------------------------------------------------
    virtual EditorModePageNotifier& pageState() = 0;

    // --- preview list (one thumbnail and selection flag per slot) --------------------------------
    virtual int previewSlotCount() const = 0;
    virtual bool isPreviewSelected(int slot) const = 0;
    virtual void selectSinglePreview(int slot) = 0;
    virtual void selectSingleArea(int area) = 0;
    virtual void selectAllPreviews() = 0;
    virtual void repaintPreview(int slot) = 0;
    virtual void repaintAllPreviews() = 0;

    // --- canvases ------------------------------------------------------------------------------
    virtual void repaintArea(bool force) = 0;
    virtual void repaintMeasurement(bool force) = 0;
    virtual void repaintBackground() = 0;
    virtual void repaintAllCanvases() = 0;
    // A canvas is displayed and its area layer holds the detectable-area outline: what the
    // canvas draws can be written.
    virtual bool hasDetectableArea() const = 0;

    // --- region parameters shown per area ---------------------------------------------------------
    // Every area's regions hold the same region parameters (the region parameter page's check).
    virtual bool areRegionParamsSameValue() = 0;
    // Stores the preference "isSetDelayForEachArea".
    virtual QCoro::Task<> storeSetDelayForEachArea(bool value) = 0;

    // --- dialogs ---------------------------------------------------------------------------------
    // The area rotation dialog; calls apply with the confirmed angle in degrees and gives true when
    // it closed with OK.
    virtual QCoro::Task<bool> showAreaRotationDialog(QWidget* context, std::function<void(double)> apply,
                                                     bool hasRectangle, bool hasFree) = 0;
};

}  // namespace app
