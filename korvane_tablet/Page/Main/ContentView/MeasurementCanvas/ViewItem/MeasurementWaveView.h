/*
 * Presents one scan trace as a single canvas item while holding a separate view for each way of
 * drawing it, so the mode can change without rebuilding views.
 */
#pragma once

#include <map>
#include <memory>

#include <QColor>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// One scan trace: forwards transform and paint to the view of the model's draw mode.
class MeasurementWaveView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    MeasurementWaveView(const QColor& fillColor, const QColor& strokeColor, const QColor& dotColor);

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<MeasurementWaveService>& waveService() const { return _service; }
    // Gives the view of a mode whether or not it is the one shown.
    const std::shared_ptr<canvas::AbstViewItem>& viewOf(DrawMode mode) const { return _views.at(mode); }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;
    bool paintsThroughComposer() const override;
    bool addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const override;

private:
    // Leads to the model whose drawMode picks from _views. The child views hold that model's three
    // drawing models too, so putting a new object in one of its pointers would leave the child on
    // the old one.
    std::shared_ptr<MeasurementWaveService> _service;
    // Filled once, in the constructor, for polygon, line and dot.
    std::map<DrawMode, std::shared_ptr<canvas::AbstViewItem>> _views;
};

}  // namespace app
