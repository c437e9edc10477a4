#include "Model/Drawable2DObjectNotifier.h"

#include <QPainter>

#include "Painter/Element/FillComposer.h"

namespace canvas {

std::vector<AbstViewItemService::Ptr> Drawable2DObjectNotifier::filterObjects(const ServicePredicate& predicate) const {
    std::vector<AbstViewItemService::Ptr> services;
    for (const auto& item : _items) {
        if (!item) continue;
        auto service = item->service();
        if (service && predicate(*service)) services.push_back(std::move(service));
    }
    return services;
}

void Drawable2DObjectNotifier::clearViewItems() {
    _items.clear();
    notifyListeners();
}

void Drawable2DObjectNotifier::paint(QPainter& painter, QSizeF size) const {
    if (!isContextValid()) return;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    if (FillComposer* composer = FillComposer::of(painter)) composer->clippedTo(painter, QRectF(QPointF(0, 0), size));
    if (_paintFunction) {
        // A copy: the paint function may not change the list it walks over.
        const ViewItems items = _items;
        _paintFunction(_context.data(), painter, size, items);
    }
    // Drawings held for their turn are made under the layer's clip, as they would have been.
    FillComposer::flushFor(painter);
    painter.restore();
}

std::optional<QRegion> Drawable2DObjectNotifier::cover(QSizeF size, const QTransform& toWidget) const {
    if (!isContextValid()) return QRegion();
    if (!_paintFunction) return QRegion();
    if (!_coverFunction) return std::nullopt;
    // A copy, as for paint: the function may not change the list it walks over.
    const ViewItems items = _items;
    return _coverFunction(_context.data(), size, toWidget, items);
}

}  // namespace canvas
