#pragma once

#include <functional>
#include <optional>
#include <memory>

#include <QPainterPath>
#include <QTransform>

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// One region filled with the view's own paint (the current region in the editor, the teaching
// area with the model's fill). While the region is moved by its origin, a shadow offset by
// 10 screen pixels right and down is drawn first, outside the region only.
class RegionView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    RegionView(std::shared_ptr<AbstRegionService> service, std::optional<canvas::CanvasPaint> ownFill,
               std::function<bool()> isRegionMoving = nullptr, canvas::CanvasPaint shadowPaint = {})
        : _service(std::move(service)),
          _ownFill(std::move(ownFill)),
          _isRegionMoving(std::move(isRegionMoving)),
          _shadowPaint(shadowPaint) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const QPainterPath& screenPath() const { return _screen; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

    // The screen outline shifted by (10, 10) / zoom, minus the outline.
    static QPainterPath competeShadow(const QPainterPath& screen, double zoom);

private:
    std::shared_ptr<AbstRegionService> _service;
    std::optional<canvas::CanvasPaint> _ownFill;
    std::function<bool()> _isRegionMoving;
    canvas::CanvasPaint _shadowPaint;
    QPainterPath _screen;
    QTransform _matrix;
};

}  // namespace app
