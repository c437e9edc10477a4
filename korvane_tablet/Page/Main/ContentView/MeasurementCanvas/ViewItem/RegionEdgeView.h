/*
 * Maps the region's path to scene pixels in transform() and strokes that stored copy in paint(). A
 * changed path therefore shows only after transform() has run again. The edge paint is read from
 * the model at each paint, so a new colour or width needs no new mapping.
 */
#pragma once

#include <memory>

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstUniqueRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// The outline of one region, stroked with its model's edge paint.
class RegionEdgeView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit RegionEdgeView(std::shared_ptr<AbstUniqueRegionService> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const QPainterPath& screenPath() const { return _screen; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override {
        auto& model = *_service->model();
        // The mapping is kept while the path and the matrix are both unchanged; a different scene
        // matrix forces a new one even for a clean model.
        if (!model.dirty && sceneMatrix == _matrix) return;
        _matrix = sceneMatrix;
        _screen = sceneMatrix.map(model.rawPath());
        model.dirty = false;
    }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        if (!visible()) return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(_screen, ScreenPen::pen(_service->model()->edgePaint, painter));
        painter.restore();
    }

private:
    std::shared_ptr<AbstUniqueRegionService> _service;
    QPainterPath _screen;
    // The matrix that _screen was mapped with. It starts as identity, so under an identity scene
    // matrix the first mapping depends on the model being dirty.
    QTransform _matrix;
};

}  // namespace app
