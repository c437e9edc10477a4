#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

#include <QCoroTask>

#include "File/QlxLog/QlxContents.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Information/InformationRecord.h"

namespace app {

class SensorModelBase;

// Which edit pages hold unsaved edits.
struct LogLoadEditStates {
    bool area = false;
    bool referenceArea = false;
    bool regionParameter = false;
    bool sensorParameter = false;
};

// What loading a scan log needs of the shell: its edit pages, the latest-scan
// holder and the functions that make a loaded log the state of the program. The
// root implements this over its shared state objects; tests give their own.
class ILogLoadTarget {
public:
    virtual ~ILogLoadTarget() = default;

    virtual LogLoadEditStates editStates() const = 0;
    virtual void clearLatestScan() = 0;
    // After a failed or cancelled read: the area edit model emptied, the sensor
    // information made from no records, no sensor model.
    virtual void resetAfterFailedLoad() = 0;
    // The root's applying-a-loaded-file flag (listeners told every time).
    virtual void setApplyingLoadedFile(bool applying) = 0;

    // Makes the log's settings the program's: the sensor's areas (the file's, or
    // empty areas of the given counts when it has none), the sensor information
    // (`information`, already made from the log header), the plug-in as sensor
    // model with its definitions, the edit model, the previews, the region, sensor
    // and reference parameters from the contents, the canvases' layers and count;
    // the undo history is emptied.
    virtual QCoro::Task<> applyLogSettings(qor::QlxContents& contents, const SensorModelBase& plugin,
                                           const std::optional<qor::AreaData>& areas, int maxAreas, int maxRegions,
                                           int layers, const std::vector<qor::InformationRecord>& information,
                                           QPointer<QWidget> context) = 0;
    // The canvases draw distances only.
    virtual void setDistanceOnly(bool distanceOnly) = 0;
    // The canvas grouping and the process-wide step grouping.
    virtual void setGrouping(int grouping) = 0;
};

}  // namespace app
