#pragma once

#include <optional>
#include <vector>

#include <QCoroTask>

#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"

namespace app::test {

// What a log load asks of the window, noted: the edits it confirms, the resets and the
// settings applied from the log.
struct FakeLogLoadTarget : ILogLoadTarget {
    LogLoadEditStates edits;
    int clears = 0;
    int resets = 0;
    int applies = 0;
    int layers = -1;
    std::optional<bool> distanceOnly;
    std::optional<int> grouping;
    std::vector<bool> applyingFlags;

    LogLoadEditStates editStates() const override { return edits; }
    void clearLatestScan() override { ++clears; }
    void resetAfterFailedLoad() override { ++resets; }
    void setApplyingLoadedFile(bool applying) override { applyingFlags.push_back(applying); }
    QCoro::Task<> applyLogSettings(qor::QlxContents&, const SensorModelBase&, const std::optional<qor::AreaData>&,
                                   int, int, int l, const std::vector<qor::InformationRecord>&,
                                   QPointer<QWidget>) override {
        ++applies;
        layers = l;
        co_return;
    }
    void setDistanceOnly(bool value) override { distanceOnly = value; }
    void setGrouping(int value) override { grouping = value; }
};

}  // namespace app::test
