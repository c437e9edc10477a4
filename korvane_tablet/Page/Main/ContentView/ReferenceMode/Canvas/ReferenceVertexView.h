/*
 * Paints one marker from the model its service holds, placed by the matrix that transform() stored
 * last. The model is fetched at paint time, so a model swapped in with setModel() shows at the
 * next paint while this view and its service stay the same.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerPainter.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// A single reference marker (the current vertex or the offered one).
class ReferenceVertexView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit ReferenceVertexView(std::shared_ptr<ReferenceMarkerService> service, bool visible = true)
        : AbstViewItem(visible), _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<ReferenceMarkerService>& markerService() const { return _service; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override { _matrix = sceneMatrix; }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        // A service may have no model, and the dereference below needs one.
        if (!_service->model()) return;
        painter.save();
        // The hint is part of the saved painter state, so restore() keeps it from reaching items
        // painted later.
        painter.setRenderHint(QPainter::Antialiasing, true);
        ReferenceMarkerPainter::paint(painter, _matrix, *_service->model());
        painter.restore();
    }

private:
    std::shared_ptr<ReferenceMarkerService> _service;
    QTransform _matrix;
};

}  // namespace app
