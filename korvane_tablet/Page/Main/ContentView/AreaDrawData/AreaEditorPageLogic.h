#pragma once

#include <vector>

#include <QCoro/QCoroTask>

#include "VntLib/Data/Area/AreaRecord.h"

class QWidget;

namespace app {

class LayerDrawRecordNotifier;

// Moves areas between the edit model and the world outside it: reading every area from the
// sensor, writing the edited layers as per-step ranges, applying areas from a file or from a
// write, resetting all areas, and adopting the sensor-side area data. Each operation reaches the
// shared state through the model's services; after every awaited step it stops quietly when
// the calling screen is gone.
class AreaEditorPageLogic {
public:
    // Reads every area and layer. When edits are pending and no read-all runs, the user is first
    // asked whether to discard them (No: nothing is read, the result is true). True when every
    // slot the read covers came back without failure.
    static QCoro::Task<bool> readFromSensor(QWidget* context, LayerDrawRecordNotifier& model);
    // Writes the dirty slots (every slot outside the laser-off area when isDirtyOnly is false).
    // True when afterwards no slot is in error.
    static QCoro::Task<bool> writeToSensor(QWidget* context, LayerDrawRecordNotifier& model, bool isDirtyOnly);
    // areas are numbered by their positions, area 0 included.
    static void apply(QWidget* context, LayerDrawRecordNotifier& model, const std::vector<qor::AreaRecord>& areas);
    static void setDefault(QWidget* context, LayerDrawRecordNotifier& model);

    // What the root does whenever the sensor-side area data changes: empty range lists are filled
    // from the shapes (the data is replaced once more), then the model adopts the data with the
    // root's editDiscardFlag.
    static void adoptAreaData(LayerDrawRecordNotifier& model);

private:
    // Within write-all (or without a sensor) the written layers, and the unedited ones of the
    // slots that failed, become the sensor-side area data as they are.
    static void adoptWritten(LayerDrawRecordNotifier& model, std::vector<qor::AreaRecord> areas);
};

}  // namespace app
