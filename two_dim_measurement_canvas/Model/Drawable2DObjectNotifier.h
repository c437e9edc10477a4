#pragma once

#include <functional>

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include "Common/Signal.h"
#include "Painter/Interfaces/AbstViewItem.h"

class QPainter;

namespace canvas {

// One drawing layer of a canvas: its drawing context, its drawn objects in paint
// order and the function that paints them. Listeners are told when the layer must
// be painted again.
class Drawable2DObjectNotifier {
public:
    using PaintFunction = std::function<void(CanvasContext, QPainter&, QSizeF, const ViewItems&)>;
    using ServicePredicate = std::function<bool(const AbstViewItemService&)>;

    virtual ~Drawable2DObjectNotifier() = default;

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }
    void notifyListeners() const { _changed.notify(); }

    CanvasContext drawingContext() const { return _context.data(); }
    void setDrawingContext(CanvasContext context) { _context = context; }
    // A drawing context is set and its widget still exists.
    bool isContextValid() const { return !_context.isNull(); }

    const ViewItems& items() const { return _items; }
    void setItems(ViewItems items) { _items = std::move(items); }
    void setPaintFunction(PaintFunction function) { _paintFunction = std::move(function); }
    bool hasPaintFunction() const { return static_cast<bool>(_paintFunction); }

    // The services of the items in item order, without items that have none and
    // without services the predicate refuses.
    std::vector<AbstViewItemService::Ptr> filterObjects(const ServicePredicate& predicate) const;
    void clearViewItems();

    // Paints the layer, clipped to the rectangle of the given size; nothing without a
    // valid drawing context.
    void paint(QPainter& painter, QSizeF size) const;

private:
    qor::Signal<> _changed;
    QPointer<QWidget> _context;
    ViewItems _items;
    PaintFunction _paintFunction;
};

}  // namespace canvas
