/*
 * Draws one line as a canvas item, holding the mapped path between transform, which fills it, and
 * paint, which strokes it with the paint the model has at that moment.
 */
#pragma once

#include <memory>
#include <optional>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// One line, stroked with its model's paint.
class LineView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit LineView(std::shared_ptr<LineService> service, bool visible = true)
        : AbstViewItem(visible), _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<LineService>& lineService() const { return _service; }
    const std::optional<QPainterPath>& path() const { return _path; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<LineService> _service;
    // Empty until the first transform, and paint draws nothing while it is.
    std::optional<QPainterPath> _path;
    // Starts as the identity, which a real scene matrix may equal, so _path and not _matrix tells
    // whether a mapping exists.
    QTransform _matrix;
};

}  // namespace app
