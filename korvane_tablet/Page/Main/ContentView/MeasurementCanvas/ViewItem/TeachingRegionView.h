/*
 * Draws the edge over the fill of RegionView::paint, both from the one path that
 * RegionView::transform caches.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

// The teaching area: its model's fill, then its outline.
class TeachingRegionView : public RegionView {
public:
    // The base is initialised before _teaching, so it gets a copy of the pointer and the move
    // comes last.
    explicit TeachingRegionView(std::shared_ptr<AbstRegionService> service)
        : RegionView(service, std::nullopt), _teaching(std::move(service)) {}

    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override {
        if (!visible()) return;
        // The fill comes first, or it would cover the inner half of the stroke.
        RegionView::paint(context, painter, size);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(screenPath(), ScreenPen::pen(_teaching->model()->edgePaint, painter));
        painter.restore();
    }

private:
    std::shared_ptr<AbstRegionService> _teaching;
};

}  // namespace app
