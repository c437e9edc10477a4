#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// The regions of a layer: every edge first, then each region filled where no later region lies,
// so translucent fills never add up. Fills are drawn without antialiasing under the smooth edges.
class MergedRegionView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit MergedRegionView(std::shared_ptr<MergedRegionGroupService> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<MergedRegionGroupService>& groupService() const { return _service; }
    // Screen outline of member i, and the part of it that member i fills.
    const std::vector<QPainterPath>& screenPaths() const { return _screen; }
    const std::vector<QPainterPath>& fillPaths() const { return _fills; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<MergedRegionGroupService> _service;
    std::vector<QPainterPath> _screen;
    std::vector<QPainterPath> _fills;
    QTransform _matrix;
};

}  // namespace app
