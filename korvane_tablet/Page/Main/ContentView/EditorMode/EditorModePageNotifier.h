#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "Common/Signal.h"
#include "Page/Main/ContentView/EditorMode/MoveableRange.h"
#include "Page/Main/ContentView/EditorMode/PolygonEditMode.h"
#include "Page/Main/ContentView/FeatureChannels/EditStateHost.h"
#include "RegionPath/Offset.h"

namespace app {

class DataTableController;

// The page state of the area editor: which area, layer, region and vertex the user works on,
// which drags run, whether teaching runs, and how the polygon editor treats taps. The canvas,
// teaching, the region parameter and reference pages, the bars and the connection sequence read
// and write it too. Made once by the root page and never reset as a whole.
//
// Setters of currentRegionId, currentVertex, isVertexMoving and isRegionMoving store and notify
// only on change; those of currentAreaId, currentLayerId, isSetDelayForEachArea, isTeaching,
// isInTeachingSetting and polygonEditMode store and notify every time. The remaining fields are
// plain members: writing them notifies nobody, their writers repaint what depends on them.
class EditorModePageNotifier : public EditStateHost<> {
public:
    EditorModePageNotifier() = default;
    EditorModePageNotifier(const EditorModePageNotifier&) = delete;
    EditorModePageNotifier& operator=(const EditorModePageNotifier&) = delete;

    std::int64_t currentAreaId() const { return _currentAreaId; }
    void setCurrentAreaId(std::int64_t value);
    // The layer id being edited; also what the edit-state channel hands its clients.
    int currentLayerId() const override { return static_cast<int>(_currentLayerId); }
    std::int64_t currentLayerIdValue() const { return _currentLayerId; }
    void setCurrentLayerId(std::int64_t value);
    std::int64_t currentRegionId() const { return _currentRegionId; }
    void setCurrentRegionId(std::int64_t value);
    std::int64_t currentVertex() const { return _currentVertex; }
    void setCurrentVertex(std::int64_t value);

    bool isVertexMoving() const { return _isVertexMoving; }
    void setIsVertexMoving(bool value);
    bool isRegionMoving() const { return _isRegionMoving; }
    void setIsRegionMoving(bool value);

    bool isSetDelayForEachArea() const { return _isSetDelayForEachArea; }
    void setIsSetDelayForEachArea(bool value);
    bool isTeaching() const { return _isTeaching; }
    void setIsTeaching(bool value);
    bool isInTeachingSetting() const { return _isInTeachingSetting; }
    void setIsInTeachingSetting(bool value);
    // Corners are being placed or teaching runs.
    bool isTeachingInProgress() const { return _isTeaching || _isInTeachingSetting; }

    PolygonEditMode polygonEditMode() const { return _polygonEditMode; }
    void setPolygonEditMode(PolygonEditMode value);

    // The rubber band's marks: replaces the whole set and notifies every time. Emptying
    // inDeleteRangeVertices in place notifies nobody.
    void setInDeleteRangeVertices(std::set<int> value);

    // Area 0 of a sensor with a laser-off area is not edited.
    bool isLaserOffArea(bool supportsLaserOffArea) const { return _currentAreaId == 0 && supportsLaserOffArea; }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

    // Written directly, without notification.
    std::optional<MoveableRange> moveableRange;
    std::array<qor::Offset, 4> teachingArea{};
    std::set<int> inDeleteRangeVertices;
    bool shapePanelExpanded = true;
    bool originPanelExpanded = false;
    // The region parameter panel's open state.
    bool parameterPanelExpanded = true;
    std::shared_ptr<DataTableController> tableController;
    int regionScrollPosition = 0;

private:
    std::int64_t _currentAreaId = 0;
    std::int64_t _currentLayerId = 0;
    std::int64_t _currentRegionId = 0;
    std::int64_t _currentVertex = 0;
    bool _isVertexMoving = false;
    bool _isRegionMoving = false;
    bool _isSetDelayForEachArea = false;
    bool _isTeaching = false;
    bool _isInTeachingSetting = false;
    PolygonEditMode _polygonEditMode = PolygonEditMode::point;
    qor::Signal<> _changed;
};

}  // namespace app
