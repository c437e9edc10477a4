#pragma once

#include <cmath>

#include <QPainter>
#include <QTransform>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexModel.h"

namespace app {

// Draws one reference vertex marker: a filled circle of the model's draw diameter with a thin
// white rim, under the scene matrix.
class ReferenceMarkerPainter {
public:
    static void paint(QPainter& painter, const QTransform& sceneMatrix, const ReferenceVertexModel& model) {
        const double scale = std::sqrt(std::abs(sceneMatrix.determinant()));
        const double radius = model.drawSize / 2 * scale;
        if (!(radius > 0)) return;
        const QPointF centre = sceneMatrix.map(model.canvasPosition());
        painter.setBrush(model.paint.brush());
        QPen rim(Qt::white, 1);
        rim.setCosmetic(true);
        painter.setPen(rim);
        painter.drawEllipse(centre, radius, radius);
    }
};

}  // namespace app
