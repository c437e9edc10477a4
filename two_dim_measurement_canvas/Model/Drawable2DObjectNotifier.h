#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QRegion>
#include <QTransform>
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
    using CoverFunction =
        std::function<std::optional<QRegion>(CanvasContext, QSizeF, const QTransform&, const ViewItems&)>;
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
    // Tells what the layer paints at most; a layer without one is taken to paint everywhere.
    void setCoverFunction(CoverFunction function) { _coverFunction = std::move(function); }

    // The services of the items in item order, without items that have none and
    // without services the predicate refuses.
    std::vector<AbstViewItemService::Ptr> filterObjects(const ServicePredicate& predicate) const;
    void clearViewItems();

    // Paints the layer, clipped to the rectangle of the given size; nothing without a
    // valid drawing context.
    void paint(QPainter& painter, QSizeF size) const;
    // The pixels of a widget of the given size that the layer's next paint under the view's
    // transformation `toWidget` colours at most; none when it cannot tell. Makes the objects
    // ready to paint.
    std::optional<QRegion> cover(QSizeF size, const QTransform& toWidget) const;

private:
    qor::Signal<> _changed;
    QPointer<QWidget> _context;
    ViewItems _items;
    PaintFunction _paintFunction;
    CoverFunction _coverFunction;
};

}  // namespace canvas
