/*
 * Draws a group of lines as a single canvas item: transform prepares mapped paths from the
 * service's line models and paint strokes what is ready, so nothing appears before the first
 * transform.
 */
#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// Every line of a group, each stroked with its own model's paint.
class LineGroupView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    // The service must not be null, as transform and paint use it unchecked.
    explicit LineGroupView(std::shared_ptr<LineGroupService> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<LineGroupService>& groupService() const { return _service; }
    const std::vector<QPainterPath>& paths() const { return _paths; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<LineGroupService> _service;
    // One path per line, in the service's order, as of the last rebuild.
    std::vector<QPainterPath> _paths;
    // The matrix _paths were mapped with; a different one makes transform map them again.
    QTransform _matrix;
};

}  // namespace app
