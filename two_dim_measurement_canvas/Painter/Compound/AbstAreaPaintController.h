#pragma once

#include <vector>

#include <QPainterPath>

#include "Model/Drawable2DObjectNotifier.h"
#include "Model/RepaintDelegateMixin.h"
#include "Painter/Interfaces/ICanvasRotateService.h"

namespace canvas {

// Base of the area layer of a canvas; the application's controller fills the
// region paths of the shown layer and the scale of its generator.
class AbstAreaPaintController : public Drawable2DObjectNotifier, public RepaintDelegateMixin, public ICanvasRotateService {
public:
    bool repaint(bool) override {
        notifyListeners();
        return true;
    }
    void onChangedRotate() override {}

    const std::vector<QPainterPath>& currentPaths() const { return _currentPaths; }
    double pixelsPerMm() const { return _pixelsPerMm; }
    const QPainterPath& detectableAreaPath() const { return _detectableAreaPath; }

protected:
    std::vector<QPainterPath> _currentPaths;
    double _pixelsPerMm = 1;
    QPainterPath _detectableAreaPath;
};

}  // namespace canvas
