#pragma once

#include <optional>

#include <QRegion>
#include <QSizeF>
#include <QTransform>

#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ICanvasRotateService.h"

class QPainter;

namespace canvas {

// Base of every object generator: turns application state into the drawn objects
// of a layer and supplies the scene matrix and the paint function.
class ViewItemGenerator : public ICanvasRotateService {
public:
    ~ViewItemGenerator() override = default;

    bool visible = true;

    // The drawn objects for the current state; force rebuilds even what looks unchanged.
    virtual ViewItems generateObjects(CanvasContext context, bool force) = 0;
    // The scene matrix for a layer of this size.
    virtual QTransform generateTransformMatrix(CanvasContext context, QSizeF size) = 0;
    // Scene pixels per millimetre.
    virtual double mmPerPx() const = 0;
    // Called when the generator becomes the current one of a layer.
    virtual void mount(ViewItemGenerator* previous) { (void)previous; }
    void onChangedRotate() override {}

    // Paints the items in order: updateScale, transform (views in model
    // coordinates), updateIfNecessary, paint.
    void paintFunction(CanvasContext context, QPainter& painter, QSizeF size, const ViewItems& items);
    // The widget pixels the items paint at most under the view's transformation `toWidget`, the
    // items made ready to paint as paintFunction does; none when an item cannot tell.
    std::optional<QRegion> coverFunction(CanvasContext context, QSizeF size, const QTransform& toWidget,
                                         const ViewItems& items);

private:
    // updateScale, transform and updateIfNecessary of every item.
    void prepare(CanvasContext context, QSizeF size, const ViewItems& items);
};

}  // namespace canvas
