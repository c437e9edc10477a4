#pragma once

#include <memory>
#include <vector>

#include <QSizeF>

#include "Painter/Interfaces/AbstViewItemService.h"
#include "Painter/Interfaces/CanvasContext.h"

class QPainter;

namespace canvas {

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

protected:
    explicit AbstViewItem(bool visible = true) : _visible(visible) {}

private:
    bool _visible;
};

using ViewItems = std::vector<std::shared_ptr<AbstViewItem>>;

}  // namespace canvas
