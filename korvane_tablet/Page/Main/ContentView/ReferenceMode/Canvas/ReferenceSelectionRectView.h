/*
 * Draws the dragged selection rectangle as a translucent, borderless polygon. transform() stores
 * the scene matrix that the next paint() uses, so it has to run first whenever the view changes.
 * Position and visibility are read from the shared service at paint time, and the view keeps no
 * copy of them.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/DeleteReferenceSelectionService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// The rubber-band rectangle of the reference editor, filled while it is dragged.
class ReferenceSelectionRectView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    ReferenceSelectionRectView(std::shared_ptr<DeleteReferenceSelectionService> service,
                               std::shared_ptr<const MeasurementCanvasProvider> provider)
        : _service(std::move(service)), _provider(std::move(provider)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<DeleteReferenceSelectionService>& selectionService() const { return _service; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override { _matrix = sceneMatrix; }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        if (!_service->isShown()) return;
        const QRectF r = _service->rectangle();
        // The service's rectangle has y forward while the canvas has y down, so y from 10 to 30
        // becomes -30 to -10, with -bottom as the new top. Mapping a polygon instead of a
        // rectangle keeps the corners right under a rotated matrix.
        const QPolygonF shown = _matrix.map(QPolygonF(QRectF(r.left(), -r.bottom(), r.width(), r.height())));
        QColor fill = _provider ? _provider->rubberBandFillPaint().color : QColor(0x9F, 0xA8, 0xDA);
        fill.setAlpha(100);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(shown);
        painter.restore();
    }

private:
    std::shared_ptr<DeleteReferenceSelectionService> _service;
    std::shared_ptr<const MeasurementCanvasProvider> _provider;
    QTransform _matrix;
};

}  // namespace app
