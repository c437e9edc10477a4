#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Page/Main/ContentView/EditorMode/TeachingMerge.h"
#include "Page/Main/ContentView/EditorMode/TeachingMethod.h"
#include "RegionPath/Offset.h"
#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

// The running state of teaching. Made once by the root page; none of its operations notifies:
// its readers look at it when they repaint.
class AreaTeachingNotifier {
public:
    int scanCount = 0;
    int teachPerScan = 0;
    TeachingMethod method = TeachingMethod::percentOffset;
    double methodValue = 0.0;
    TeachingMerge merge = TeachingMerge::average;
    bool reduceVertices = false;
    int areaMaxRange = 0;
    int area = 0;
    int layer = 0;
    int region = 0;
    // The closed polygon through the four corners, in their stored order.
    std::vector<qor::Offset> teachingAreaPath;
    std::shared_ptr<const qor::RegionPolygonRecord> templateRegion;
    // The last stored outline, closed by (0, 0).
    std::vector<qor::Offset> taughtPoints;
    std::vector<qor::Offset> sortedCorners;
    int averagingWindow = 20;
    std::vector<std::vector<qor::Offset>> scanHistory;
    int firstStep = 0;
    int lastStep = 0;
    // The edited layer of the taught slot when teaching started; teaching's result becomes one
    // undo step back to it.
    std::optional<qor::LayerRecord> layerBeforeTeaching;

    int grouping() const { return _grouping; }
    // Values of 0 or less are ignored.
    void setGrouping(int value) {
        if (value > 0) _grouping = value;
    }

    void incrementScanCount() { ++scanCount; }
    // N := round(100 / (60000 / motor speed)), at least 1 (every scan); motor speeds of 0 or
    // less are ignored.
    void setTeachPerScan(int motorSpeed);
    // Window := 1000 / scan period, at least 1; a period of 0 or less is ignored.
    void setAveragingWindowSize(int scanPeriodMs);
    // Whether the scan counted last is one that is taught: scans 1, N + 1, 2N + 1, ...
    bool isTaughtScan() const;
    // Scan count, taught points, scan history and step range back to their initial values.
    void reset();

private:
    int _grouping = 1;
};

}  // namespace app
