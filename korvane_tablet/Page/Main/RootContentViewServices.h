/*
 * Gives the content view access to the root page through an interface, so that the view need not
 * know the page itself. Calls implemented in the source file are passed on to the page's state
 * objects, while the displayed canvas index and the distance-only flag are kept in this object and
 * last only as long as it does.
 */
#pragma once

#include "Page/Main/ContentView/IContentViewServices.h"

namespace app {

class RootPage;

// The content view's services over the root page's shared state objects.
class RootContentViewServices : public IContentViewServices {
public:
    explicit RootContentViewServices(RootPage& root) : _root(root) {}

    qor::SensorState sensorState() const override;
    bool isConnected() const override;
    int layerMode() const override;
    void setCurrentAcquisitionLayerId(bool isBluetooth, int layerId) override;
    QCoro::Task<bool> endSimulation(bool restart) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<bool> startAcquisition() override;
    QCoro::Task<bool> changeProtectionMode(bool protection) override;

    int editorAreaId() const override;
    int editorLayerId() const override;
    bool isTeaching() const override;

    // The index is stored as given and starts at 0; setting it tells no listener, so whoever
    // depends on it has to read it again.
    int displayedCanvasIndex() const override { return _displayedCanvasIndex; }
    void setDisplayedCanvasIndex(int index) override { _displayedCanvasIndex = index; }
    void setVisibleSubPlot(bool /*visible*/) override {}
    void setCanvasCurrentAreaId(int /*areaId*/) override {}
    void setCanvasCurrentLayerId(int /*layerId*/) override {}
    bool isDistanceOnly() const override { return _distanceOnly; }
    void setDistanceOnly(bool distanceOnly) override { _distanceOnly = distanceOnly; }
    void clearAllMeasurement() override {}
    void hideCanvasLayers() override {}
    void showCanvasLayersAndRepaint() override {}
    void repaintAllPreviews() override {}

    bool isAreaEdited() const override;
    bool isReferenceAreaEdited() const override;
    bool isRegionParameterEdited() const override;
    bool isSensorParameterEdited() const override;

    bool isLogging() const override;
    QCoro::Task<> stopLogging() override;
    QCoro::Task<> leaveLogging() override;
    QCoro::Task<bool> saveAs() override;
    QString projectFileName() const override;
    qor::Subscription listenProjectFileName(std::function<void()> listener) override;

private:
    // Not owned. The page must outlive this object, and the reference member also rules out
    // assigning one such object to another.
    RootPage& _root;
    int _displayedCanvasIndex = 0;
    bool _distanceOnly = false;
};

}  // namespace app
