/*
 * Builds the matrix from sensor millimetres to layer pixels and records it in the canvas state.
 */
#include "Model/DefaultGenerateTransformMatrixMixin.h"

namespace canvas {

QTransform DefaultGenerateTransformMatrixMixin::sceneMatrix(QSizeF size, double previewRotation, double pixelsPerMm,
                                                            bool flip) {
    QTransform m;
    // Qt applies the last call to a point first: mirror, scale, turn, then shift. Unturned at 0.5
    // on a 200 by 100 layer, flipped (20, 10) lands on (90, 55).
    m.translate(size.width() / 2, size.height() / 2);
    m.rotateRadians(previewRotation);
    m.scale(pixelsPerMm, pixelsPerMm);
    if (flip) m.scale(-1, 1);  // a half turn about the y axis
    return m;
}

QTransform DefaultGenerateTransformMatrixMixin::generateTransformMatrix(CanvasContext, QSizeF size) {
    auto& state = canvasState();
    const QTransform m = sceneMatrix(size, state.previewRotation(), mmPerPx(), state.isFlip());
    state.setSceneTransMat(m);
    return m;
}

}  // namespace canvas
