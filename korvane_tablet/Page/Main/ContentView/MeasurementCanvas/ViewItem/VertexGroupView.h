/*
 * Keeps one screen path for each member of the group, in the group's order, so that a path and its
 * paint are matched by index.
 */
#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// Every marker of a vertex group, each filled with its own model's paint.
class VertexGroupView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit VertexGroupView(std::shared_ptr<AbstVertexGroupService> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<AbstVertexGroupService>& groupService() const { return _service; }
    // Counts the group's present members, so it can differ from paths().size() until the next
    // transform.
    std::size_t length() const { return _service->services().size(); }
    const std::vector<QPainterPath>& paths() const { return _paths; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<AbstVertexGroupService> _service;
    std::vector<QPainterPath> _paths;
    // The matrix that _paths was built with; a different one makes transform build the paths
    // again.
    QTransform _matrix;
};

}  // namespace app
