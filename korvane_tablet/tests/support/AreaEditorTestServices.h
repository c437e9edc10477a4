/*
 * Lets area editor code run in a test without the real page around it. A test sets the public
 * fields to choose what the getters answer, hands the object to the code under test, then reads
 * the counters and recorded values to see what was asked of it. When a sensor service is set,
 * connection, information and area data come from it and the matching plain fields are ignored.
 */
#pragma once

// An IAreaEditorServices over plain members: the page state, a preview selection, counters of
// the repaints asked for, and the sensor side either of a real sensor service or of a bare area
// data holder. Header only.
#include <memory>
#include <set>
#include <vector>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Notifier/AreaDataNotifier.h"

namespace app::test {

// Members are public so that tests can arrange and inspect them directly; nothing here emits a
// signal when a field changes.
class AreaEditorTestServices : public IAreaEditorServices {
public:
    std::shared_ptr<const qor::VntInformation> information() const override {
        if (service) return service->currentInformation();
        return info;
    }
    bool isConnected() const override { return service ? service->isConnecting() : connected; }
    SensorServiceProvider* sensorService() override { return service; }
    // Returns a reference into either the service or this object, so a test should set the service
    // before the code under test takes hold of the notifier; switching later leaves it on the old
    // one.
    qor::AreaDataNotifier& areaDataNotifier() override { return service ? service->areaNotifier() : areaData; }

    // The three mode queries derive from one field, so at most one is true; with View::monitor all
    // three are false.
    bool isAreaEditorMode() const override { return view == View::areaEditor; }
    bool isRegionParameterMode() const override { return view == View::regionParameter; }
    bool isRefAreaEditorMode() const override { return view == View::refAreaEditor; }
    bool editDiscardFlag() const override { return discardFlag; }
    void setEditDiscardFlag(bool value) override { discardFlag = value; }
    bool isWritingToSensor() const override { return writing; }
    void setIsWritingToSensor(bool value) override { writing = value; }
    bool isReadingFromSensor() const override { return reading; }
    void setIsReadingFromSensor(bool value) override { reading = value; }
    bool isImportingProject() const override { return importing; }

    EditorModePageNotifier& pageState() override { return page; }

    int previewSlotCount() const override { return slotCount; }
    bool isPreviewSelected(int slot) const override { return selected.count(slot) != 0; }
    void selectSinglePreview(int slot) override { selected = {slot}; }
    // Slots are numbered area by area, with the layers of one area side by side. With layers = 2,
    // area 3 selects slots 6 and 7; with the default of one layer the slot equals the area number.
    void selectSingleArea(int area) override {
        selected.clear();
        for (int l = 0; l < layers; ++l) selected.insert(area * layers + l);
    }
    void selectAllPreviews() override {
        selected.clear();
        for (int s = 0; s < slotCount; ++s) selected.insert(s);
    }
    void repaintPreview(int slot) override { repaintedPreviews.push_back(slot); }
    void repaintAllPreviews() override { ++allPreviewRepaints; }

    // Counts forced repaints only; a call with force = false leaves the counter as it was.
    void repaintArea(bool force) override { areaRepaints += force ? 1 : 0; }
    void repaintMeasurement(bool) override {}
    void repaintBackground() override {}
    void repaintAllCanvases() override { ++allCanvasRepaints; }
    bool hasDetectableArea() const override { return detectableArea; }

    bool areRegionParamsSameValue() override { return regionParamsSame; }
    // A QCoro task starts running when called, and there is no suspension here, so the value is
    // stored before the caller awaits.
    QCoro::Task<> storeSetDelayForEachArea(bool value) override {
        storedDelayForEachArea = value;
        co_return;
    }
    // Plays the dialog without showing one. With rotationAngle set, apply is called once with that
    // angle and the result is true; left empty, apply is never called and the result is false, as
    // for a cancelled dialog. The two flags are recorded either way.
    QCoro::Task<bool> showAreaRotationDialog(QWidget*, std::function<void(double)> apply, bool hasRectangle,
                                             bool hasFree) override {
        rotationDialogFlags = {hasRectangle, hasFree};
        if (rotationAngle) apply(*rotationAngle);
        co_return rotationAngle.has_value();
    }

    enum class View { monitor, areaEditor, regionParameter, refAreaEditor };

    // Not owned: whoever sets it must keep the service alive while this object is in use.
    SensorServiceProvider* service = nullptr;
    std::shared_ptr<const qor::VntInformation> info = std::make_shared<qor::VntInformation>();
    qor::AreaDataNotifier areaData;
    bool connected = false;
    View view = View::areaEditor;
    bool discardFlag = false;
    bool writing = false;
    bool reading = false;
    bool importing = false;
    EditorModePageNotifier page;
    int slotCount = 0;
    int layers = 1;
    std::set<int> selected;
    std::vector<int> repaintedPreviews;
    int allPreviewRepaints = 0;
    int areaRepaints = 0;
    int allCanvasRepaints = 0;
    bool detectableArea = true;
    bool regionParamsSame = true;
    // Empty until storeSetDelayForEachArea is called, so a test can tell "never stored" from
    // "stored false".
    std::optional<bool> storedDelayForEachArea;
    std::optional<double> rotationAngle;
    std::pair<bool, bool> rotationDialogFlags{false, false};
};

}  // namespace app::test
