/*
 * Readies a layer's items and then either paints them in list order or adds up the region they
 * would cover. Both ways go through the same preparation, so the cover describes the items as they
 * would be painted.
 */
#include "Model/ViewItemGenerator.h"

#include <QPainter>

#include "Painter/Element/FillComposer.h"
#include "Painter/Element/RepaintCover.h"
#include "Painter/Interfaces/ITransform.h"

namespace canvas {

void ViewItemGenerator::prepare(CanvasContext context, QSizeF size, const ViewItems& items) {
    const QTransform matrix = generateTransformMatrix(context, size);
    for (const auto& item : items) {
        if (!item) continue;
        const auto service = item->service();
        if (service) service->updateScale(context);
        if (auto* transformable = dynamic_cast<ITransform*>(item.get())) transformable->transform(context, matrix);
        if (service) service->updateIfNecessary(context);
    }
}

void ViewItemGenerator::paintFunction(CanvasContext context, QPainter& painter, QSizeF size, const ViewItems& items) {
    prepare(context, size, items);
    for (const auto& item : items) {
        if (!item || !item->visible()) continue;
        // This item paints directly, so fills that earlier items left with the composer have to
        // reach the painter first to stay beneath it.
        if (!item->paintsThroughComposer()) FillComposer::flushFor(painter);
        item->paint(context, painter, size);
    }
}

std::optional<QRegion> ViewItemGenerator::coverFunction(CanvasContext context, QSizeF size, const QTransform& toWidget,
                                                        const ViewItems& items) {
    prepare(context, size, items);
    RepaintCover cover(size.toSize());
    for (const auto& item : items) {
        // One visible item without a known cover voids the whole answer, since a partial region
        // would leave stale pixels.
        if (item && item->visible() && !item->addCover(cover, toWidget)) return std::nullopt;
    }
    if (!cover.valid()) return std::nullopt;
    return cover.region();
}

}  // namespace canvas
