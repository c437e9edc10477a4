#pragma once

#include <memory>

#include "Model/CanvasStateNotifier.h"
#include "Model/ViewItemGenerator.h"

namespace canvas {

// The scene matrix shared by the area-layer generators: the sensor origin at the
// middle of the layer, turned by the preview rotation, scaled by mmPerPx and
// mirrored left to right when the canvas is flipped. The matrix is also stored in
// the canvas state.
class DefaultGenerateTransformMatrixMixin : public ViewItemGenerator {
public:
    QTransform generateTransformMatrix(CanvasContext context, QSizeF size) override;

    static QTransform sceneMatrix(QSizeF size, double previewRotation, double pixelsPerMm, bool flip);

protected:
    virtual CanvasStateNotifier& canvasState() = 0;
};

}  // namespace canvas
