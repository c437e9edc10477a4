#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "Common/Subscription.h"

namespace app {

// What the region-parameter mode reads and drives in the area editor's page
// state and the area preview list. The root page fills it; an operation left
// empty reads as false / 0 / none and changes nothing.
struct RegionParameterModeEnvironment {
    using Listen = std::function<qor::Subscription(std::function<void()>)>;

    // EditorModePageNotifier.isSetDelayForEachArea (per-area mode).
    std::function<bool()> isSetDelayForEachArea;
    Listen listenSetDelayForEachArea;
    // Sets the flag (listeners notified), then stores the preference
    // "isSetDelayForEachArea"; completes when it is stored.
    std::function<QCoro::Task<>(bool)> setSetDelayForEachArea;

    // EditorModePageNotifier.currentAreaId.
    std::function<int()> currentAreaId;
    Listen listenCurrentAreaId;
    std::function<void(int)> setCurrentAreaId;

    // AreaPreviewNotifier: every preview selected, the selected areas in order,
    // select exactly one area's previews.
    std::function<bool()> isAllSelect;
    std::function<std::vector<int>()> selectedAreaIds;
    std::function<void(int)> selectSingleArea;

    // LayerDrawRecordLogic.areRegionParamsSameValue over the area edit model
    // (sensors whose region parameters belong to the areas).
    std::function<bool()> layerRegionParamsSameValue;

    bool perArea() const { return isSetDelayForEachArea && isSetDelayForEachArea(); }
    int areaId() const { return currentAreaId ? currentAreaId() : 0; }
    bool allSelected() const { return isAllSelect && isAllSelect(); }
    void selectSingle(int area) const {
        if (selectSingleArea) selectSingleArea(area);
    }
    [[nodiscard]] static qor::Subscription subscribe(const Listen& listen, std::function<void()> listener) {
        return listen ? listen(std::move(listener)) : qor::Subscription();
    }
};

}  // namespace app
