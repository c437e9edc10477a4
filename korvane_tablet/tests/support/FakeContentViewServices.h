/*
 * Stands in for the window's services with plain public fields: a test sets them to choose what
 * the queries answer and reads `calls` to see which commands were given. Queries leave no entry in
 * `calls`. A few commands write back to the fields, so later queries agree with them.
 */
#pragma once

#include <QStringList>

#include "Common/Signal.h"
#include "Page/Main/ContentView/IContentViewServices.h"

namespace app::test {

// Content-view services that record every call, in order, as one text each.
class FakeContentViewServices : public IContentViewServices {
public:
    // Grows for the life of the object; a test clears it to look at one step alone.
    QStringList calls;

    qor::SensorState state = qor::SensorState::protectionMode;
    bool connected = false;
    int sensorLayerMode = 0;
    // What endSimulation() answers, whichever way it is asked to end.
    bool simulationEnds = true;
    int areaId = 0;
    int layerId = 0;
    bool teaching = false;
    int displayedCanvas = 0;
    bool distanceOnly = false;
    // By index: 0 area, 1 reference area, 2 region parameters, 3 sensor parameters, as the four
    // getters below read them.
    bool edited[4] = {false, false, false, false};
    bool logging = false;
    // What saveAs() answers; false by default, and `fileName` stays as it is either way.
    bool saveAsWrites = false;
    QString fileName;
    // Not tied to `fileName`: after assigning a new name, the test raises this signal itself or
    // listeners hear nothing.
    qor::Signal<> fileNameChanged;
    // The canvas set-up of the editor modes fails unexpectedly while this is set.
    bool canvasSetUpFails = false;

    qor::SensorState sensorState() const override { return state; }
    bool isConnected() const override { return connected; }
    int layerMode() const override { return sensorLayerMode; }
    void setCurrentAcquisitionLayerId(bool isBluetooth, int layer) override;
    QCoro::Task<bool> endSimulation(bool restart) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<bool> startAcquisition() override;
    QCoro::Task<bool> changeProtectionMode(bool protection) override;

    int editorAreaId() const override { return areaId; }
    int editorLayerId() const override { return layerId; }
    bool isTeaching() const override { return teaching; }

    int displayedCanvasIndex() const override { return displayedCanvas; }
    void setDisplayedCanvasIndex(int index) override;
    void setVisibleSubPlot(bool visible) override;
    void setCanvasCurrentAreaId(int id) override;
    void setCanvasCurrentLayerId(int id) override;
    bool isDistanceOnly() const override { return distanceOnly; }
    void setDistanceOnly(bool value) override;
    // This and the next three only leave their text; no field changes.
    void clearAllMeasurement() override { calls << QStringLiteral("clearAllMeasurement"); }
    void hideCanvasLayers() override { calls << QStringLiteral("hideCanvasLayers"); }
    void showCanvasLayersAndRepaint() override { calls << QStringLiteral("showCanvasLayersAndRepaint"); }
    void repaintAllPreviews() override { calls << QStringLiteral("repaintAllPreviews"); }

    bool isAreaEdited() const override { return edited[0]; }
    bool isReferenceAreaEdited() const override { return edited[1]; }
    bool isRegionParameterEdited() const override { return edited[2]; }
    bool isSensorParameterEdited() const override { return edited[3]; }

    bool isLogging() const override { return logging; }
    QCoro::Task<> stopLogging() override;
    QCoro::Task<> leaveLogging() override;
    QCoro::Task<bool> saveAs() override;
    QString projectFileName() const override { return fileName; }
    qor::Subscription listenProjectFileName(std::function<void()> listener) override {
        // The caller gets the subscription and decides how long it is kept.
        return fileNameChanged.listen(std::move(listener));
    }
};

}  // namespace app::test
