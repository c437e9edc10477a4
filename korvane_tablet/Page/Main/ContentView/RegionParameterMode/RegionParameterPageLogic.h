#pragma once

#include <vector>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include "VntLib/Data/RegionParameter/AreaParameterData.h"
#include "VntLib/Protocol/ComStatus.h"

class QWidget;

namespace app {

class RegionParameterPageNotifier;

// Moves region parameters between the page state, the sensor and loaded files;
// no state of its own. Reading, writing and defaulting do something only on
// sensors that report "supports_multi_layer".
class RegionParameterPageLogic {
public:
    // One request per area and region ("max_areas" x "max_regions"), area by
    // area, each naming every region parameter the sensor-side holder defines.
    static std::vector<qor::RegionParameterRecord> generateAllForRead(RegionParameterPageNotifier& page);
    // Clears the error flags, reads the records behind a progress and marks the
    // regions whose read failed. timeout / success / failure.
    static QCoro::Task<qor::ComStatus> read(RegionParameterPageNotifier& page, QWidget* context,
                                            std::vector<qor::RegionParameterRecord> records);
    static QCoro::Task<bool> readFromSensor(RegionParameterPageNotifier& page, QWidget* context);

    static std::vector<qor::RegionParameterRecord> generateForWrite(const qor::AreaParameterData& data);
    // Clears the error flags, writes the records behind a progress and marks the
    // regions the sensor refused. timeout / success / failure.
    static QCoro::Task<qor::ComStatus> writeWithProgress(RegionParameterPageNotifier& page, QWidget* context,
                                                         std::vector<qor::RegionParameterRecord> records);
    // True when the page is clean afterwards (or nothing needed writing).
    static QCoro::Task<bool> writeToSensor(RegionParameterPageNotifier& page, QWidget* context, bool isDirtyOnly);

    // Clamps to the model's item limits (flagging hasIncompatibleData) and hands
    // the values on: as edit values while a sensor is connected and no write-all
    // runs, or while a project is imported; otherwise, unclamped, to the
    // sensor-side holder, from which they return as originals.
    static void apply(RegionParameterPageNotifier& page, QWidget* context, const qor::AreaParameterData& data);
    // Connected: every edit value to its default. Otherwise the model's initial
    // values go to every region of the sensor-side holder.
    static void setDefault(RegionParameterPageNotifier& page, QWidget* context);

    RegionParameterPageLogic() = delete;
};

}  // namespace app
