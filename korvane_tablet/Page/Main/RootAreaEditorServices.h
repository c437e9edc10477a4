/*
 * Lets the area editing code work against an interface while one root page supplies the state
 * behind it. The object adds no state of its own beyond a reference to that page, so several
 * instances over the same page would give the same answers.
 */
#pragma once

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"

namespace app {

// A forward declaration is enough, since only a reference to the page is used here; the source
// file includes the full type.
class RootPage;

// The area edit model's services over the root page's shared state objects, its
// preview list and its canvases (repaints before the canvases are made do nothing).
class RootAreaEditorServices : public IAreaEditorServices {
public:
    // Only binds the reference and touches nothing of the page.
    explicit RootAreaEditorServices(RootPage& root) : _root(root) {}

    std::shared_ptr<const qor::VntInformation> information() const override;
    bool isConnected() const override;
    SensorServiceProvider* sensorService() override;
    qor::AreaDataNotifier& areaDataNotifier() override;

    bool isAreaEditorMode() const override;
    bool isRegionParameterMode() const override;
    bool isRefAreaEditorMode() const override;
    bool editDiscardFlag() const override;
    void setEditDiscardFlag(bool value) override;
    bool isWritingToSensor() const override;
    void setIsWritingToSensor(bool value) override;
    bool isReadingFromSensor() const override;
    void setIsReadingFromSensor(bool value) override;
    bool isImportingProject() const override;

    EditorModePageNotifier& pageState() override;

    int previewSlotCount() const override;
    bool isPreviewSelected(int slot) const override;
    void selectSinglePreview(int slot) override;
    void selectSingleArea(int area) override;
    void selectAllPreviews() override;
    void repaintPreview(int slot) override;
    void repaintAllPreviews() override;

    void repaintArea(bool force) override;
    void repaintMeasurement(bool force) override;
    void repaintBackground() override;
    void repaintAllCanvases() override;
    bool hasDetectableArea() const override;

    bool areRegionParamsSameValue() override;
    QCoro::Task<> storeSetDelayForEachArea(bool value) override;
    QCoro::Task<bool> showAreaRotationDialog(QWidget* context, std::function<void(double)> apply, bool hasRectangle,
                                             bool hasFree) override;

private:
    // Not owned: the page must outlive this object, including any of its coroutines still waiting.
    // A reference member also rules out assignment.
    RootPage& _root;
};

}  // namespace app
