#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionGroupService.h"

namespace app {

// The regions of a layer: every edge first, then each region filled where no later region lies,
// so translucent fills never add up. Fills are drawn without antialiasing; the edges are smooth.
class MergedRegionView : public AbstRegionGroupView {
public:
    explicit MergedRegionView(std::shared_ptr<MergedRegionGroupService> service)
        : AbstRegionGroupView(service), _merged(std::move(service)) {}

    const std::shared_ptr<MergedRegionGroupService>& groupService() const { return _merged; }
    // The part of member i's outline that member i fills.
    const std::vector<QPainterPath>& fillPaths() const { return _fills; }

    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

protected:
    void rebuilt() override;

private:
    std::shared_ptr<MergedRegionGroupService> _merged;
    std::vector<QPainterPath> _fills;
};

}  // namespace app
