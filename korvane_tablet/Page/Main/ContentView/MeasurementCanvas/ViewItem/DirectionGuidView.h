/*
 * Couples a crosshair service with cached scene paths for drawing. The service owns the model with
 * the unmapped lines; transform turns them into the paths that paint uses, so it must run before
 * the first paint.
 */
#pragma once

#include <memory>

#include <QPainterPath>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuideService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// Draws the crosshair: the horizontal line, then the vertical one, with the model's paint.
class DirectionGuidView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit DirectionGuidView(std::shared_ptr<DirectionGuideService> service, bool visible = true)
        : AbstViewItem(visible), _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<DirectionGuideService>& guideService() const { return _service; }
    const QPainterPath& verticalLine() const { return _vertical; }
    const QPainterPath& horizontalLine() const { return _horizontal; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<DirectionGuideService> _service;
    // Both paths are empty until the first transform.
    QPainterPath _vertical;
    QPainterPath _horizontal;
    // Starts as the identity, so a first call with an identity matrix maps the lines only because
    // the model starts dirty.
    QTransform _matrix;
};

}  // namespace app
