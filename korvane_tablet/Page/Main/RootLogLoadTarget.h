#pragma once

#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"

namespace app {

class RootPage;

// Loading a scan log as the root page sees it: the log's settings become those of the
// sensor information, the selected model, the edit pages and the canvases, the way a
// project file's settings do.
class RootLogLoadTarget : public ILogLoadTarget {
public:
    explicit RootLogLoadTarget(RootPage& root) : _root(root) {}

    LogLoadEditStates editStates() const override;
    void clearLatestScan() override;
    void resetAfterFailedLoad() override;
    void setApplyingLoadedFile(bool applying) override;
    QCoro::Task<> applyLogSettings(qor::QlxContents& contents, const SensorModelBase& plugin,
                                   const std::optional<qor::AreaData>& areas, int maxAreas, int maxRegions,
                                   int layers, const std::vector<qor::InformationRecord>& information,
                                   QPointer<QWidget> context) override;
    void setDistanceOnly(bool distanceOnly) override;
    void setGrouping(int grouping) override;

private:
    RootPage& _root;
};

}  // namespace app
