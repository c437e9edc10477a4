#pragma once

#include <QPainterPath>
#include <QPointF>

#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// The origin-shift marker of the current region: the origin in local coordinates (millimetres,
// y to the front) and, in canvas coordinates (y down), the dashed line from the origin to the
// handle, the handle circle and the larger hit circle around it.
class DetachModel : public canvas::IViewItemModel {
public:
    explicit DetachModel(QPointF position = {0, 0}) : _position(position) {}

    QPointF position() const { return _position; }
    // A different point is stored and marks the model dirty; an equal one changes nothing.
    void setPosition(QPointF position) {
        if (position == _position) return;
        _position = position;
        dirty = true;
    }

    // The handle's centre in canvas coordinates for a handle distance in millimetres.
    QPointF handleCentre(double handleDistance) const { return {_position.x(), -_position.y() + handleDistance}; }

    QPainterPath rawLinePath;
    QPainterPath rawDetachPath;
    QPainterPath rawDetachPathForTap;
    bool dirty = true;

private:
    QPointF _position;
};

}  // namespace app
