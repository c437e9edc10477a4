/*
 * Declares the view that draws a vertex marker from the model its service supplies. It keeps the
 * mapped path together with the matrix that produced it, so transform has to run before paint has
 * anything to draw.
 */
#pragma once

#include <memory>
#include <optional>

#include <QPainterPath>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// One vertex marker, filled with its model's paint.
class VertexView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit VertexView(std::shared_ptr<AbstVertexService> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<AbstVertexService>& vertexService() const { return _service; }
    // Dropping the path forces the next transform to map the new service's model, even when that
    // model is not dirty and the matrix has not changed.
    void setService(std::shared_ptr<AbstVertexService> service) {
        _service = std::move(service);
        _path.reset();
    }
    // The marker in scene pixels; none before the first transform.
    const std::optional<QPainterPath>& path() const { return _path; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<AbstVertexService> _service;
    std::optional<QPainterPath> _path;
    QTransform _matrix;
};

}  // namespace app
