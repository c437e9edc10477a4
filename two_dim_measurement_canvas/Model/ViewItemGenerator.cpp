#include "Model/ViewItemGenerator.h"

#include <QPainter>

#include "Painter/Interfaces/ITransform.h"

namespace canvas {

void ViewItemGenerator::paintFunction(CanvasContext context, QPainter& painter, QSizeF size, const ViewItems& items) {
    const QTransform matrix = generateTransformMatrix(context, size);
    for (const auto& item : items) {
        if (!item) continue;
        const auto service = item->service();
        if (service) service->updateScale(context);
        if (auto* transformable = dynamic_cast<ITransform*>(item.get())) transformable->transform(context, matrix);
        if (service) service->updateIfNecessary(context);
        if (item->visible()) item->paint(context, painter, size);
    }
}

}  // namespace canvas
