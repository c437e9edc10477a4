#pragma once

#include <functional>

namespace app {

class SensorServiceProvider;
class SensorModelBase;

// What the reference editor reads and drives outside itself. The root page fills it from its
// state objects; tests fill it with their own. An operation left empty reads as false / none
// and changes nothing.
struct ReferenceModeEnvironment {
    // The sensor service; required for every sensor operation.
    SensorServiceProvider* service = nullptr;
    // RootPageNotifier.sensorModel: the selected model plug-in, none without one.
    std::function<const SensorModelBase*()> sensorModel;
    // RootPageNotifier.isWritingToSensor: set while every page is written.
    std::function<bool()> isWritingToSensor;
    // RootPageNotifier.editDiscardFlag and its setter (listeners notified).
    std::function<bool()> editDiscardFlag;
    std::function<void(bool)> setEditDiscardFlag;
    // RootPageNotifier.isPausing: measurement paused by the user.
    std::function<bool()> isPausing;
    // PlomNotifier's import flag: a project file being imported.
    std::function<bool()> isImporting;
    // AreaPreviewNotifier.repaintAll.
    std::function<void()> repaintPreviews;

    const SensorModelBase* model() const { return sensorModel ? sensorModel() : nullptr; }
    bool writingToSensor() const { return isWritingToSensor && isWritingToSensor(); }
    bool discarding() const { return editDiscardFlag && editDiscardFlag(); }
    void discardEdits(bool value) const {
        if (setEditDiscardFlag) setEditDiscardFlag(value);
    }
    bool pausing() const { return isPausing && isPausing(); }
    bool importing() const { return isImporting && isImporting(); }
    void repaintAllPreviews() const {
        if (repaintPreviews) repaintPreviews();
    }
};

}  // namespace app
