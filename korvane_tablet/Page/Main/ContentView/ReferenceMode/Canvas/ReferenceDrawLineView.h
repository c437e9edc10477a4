/*
 * Paints the line held by ReferenceDrawLineService, reading its two ends afresh at each paint. The
 * view keeps no copy of the line, only the scene matrix from the last transform call, which paint
 * uses to map both ends.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceDrawLineService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// The rubber line of the line mode, shown from the press to the release.
class ReferenceDrawLineView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit ReferenceDrawLineView(std::shared_ptr<ReferenceDrawLineService> service)
        : AbstViewItem(false), _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<ReferenceDrawLineService>& drawLineService() const { return _service; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override { _matrix = sceneMatrix; }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        // The service's y points forward while the canvas y points down, hence the sign change
        // before mapping.
        const QPointF a(_service->start().x(), -_service->start().y());
        const QPointF b(_service->end().x(), -_service->end().y());
        // Covers the time before the first movement and after the service has reset its points.
        if (a == b) return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(Qt::black, 1);
        // A cosmetic pen stays one pixel wide whatever the painter's transform is.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(_matrix.map(a), _matrix.map(b));
        painter.restore();
    }

private:
    std::shared_ptr<ReferenceDrawLineService> _service;
    QTransform _matrix;
};

}  // namespace app
