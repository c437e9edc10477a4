#pragma once

#include <memory>
#include <vector>

#include <QSizeF>

#include "Painter/Interfaces/AbstViewItemService.h"
#include "Painter/Interfaces/CanvasContext.h"

class QPainter;
class QTransform;

namespace canvas {

class RepaintCover;

// Base of every drawn object's view. A view that is not visible paints nothing;
// its service still takes part in hit tests.
class AbstViewItem {
public:
    virtual ~AbstViewItem() = default;

    virtual AbstViewItemService::Ptr service() const { return nullptr; }
    bool visible() const { return _visible; }
    void setVisible(bool value) { _visible = value; }

    // Draws the object on the layer's painter of the given size. Called under the
    // viewport transformation: geometry is in scene pixels.
    virtual void paint(CanvasContext context, QPainter& painter, QSizeF size) = 0;
    // Whether paint() hands its drawings to the painter's FillComposer when it has one, and
    // flushes it before painting anything itself. Before any other object paints, the layer
    // flushes the composer: what it holds lies under that object.
    virtual bool paintsThroughComposer() const { return false; }

    // Adds to `cover` what the next paint colours at most, its scene pixels taken onto the
    // widget by `toWidget` (the view's transformation), once the object is ready to paint (after
    // its transform). False when the object cannot tell: the whole widget is repainted then.
    virtual bool addCover(RepaintCover& cover, const QTransform& toWidget) const {
        (void)cover;
        (void)toWidget;
        return false;
    }

protected:
    explicit AbstViewItem(bool visible = true) : _visible(visible) {}

private:
    bool _visible;
};

using ViewItems = std::vector<std::shared_ptr<AbstViewItem>>;

}  // namespace canvas
