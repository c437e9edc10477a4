#pragma once

#include <memory>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachVertexService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

class MeasurementCanvasProvider;

// Draws the origin-shift marker while visible: the dashed line from the origin to the handle
// (detach-line paint, 1 / zoom wide) and the handle filled red.
class DetachView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    DetachView(std::shared_ptr<DetachVertexService> service, std::shared_ptr<const MeasurementCanvasProvider> provider,
               bool visible = true);

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<DetachVertexService>& detachService() const { return _service; }
    const QPainterPath& linePath() const { return _linePath; }
    const QPainterPath& detachPath() const { return _detachPath; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<DetachVertexService> _service;
    std::shared_ptr<const MeasurementCanvasProvider> _provider;
    QPainterPath _linePath;
    QPainterPath _detachPath;
    QTransform _matrix;
};

}  // namespace app
