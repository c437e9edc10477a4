#pragma once

#include <memory>

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRectSelectionService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// Draws the rubber band while its model is visible: the stored rectangle (scene pixels), filled
// with the rubber-band paint.
class RectSelectionView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    RectSelectionView(std::shared_ptr<AbstRectSelectionService> service, canvas::CanvasPaint fillPaint);

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<AbstRectSelectionService>& selectionService() const { return _service; }

    // The rectangle is painted as stored.
    void transform(canvas::CanvasContext, const QTransform&) override {}
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<AbstRectSelectionService> _service;
    canvas::CanvasPaint _fillPaint;
};

}  // namespace app
