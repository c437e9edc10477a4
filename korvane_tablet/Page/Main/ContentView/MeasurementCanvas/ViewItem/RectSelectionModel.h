#pragma once

#include <QPointF>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SelectionRect.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// The rubber band: during a drag its rectangle in scene pixels, after the release the rectangle
// in local coordinates (millimetres, y to the front); the local position of the press that
// started the drag; whether it is drawn.
class RectSelectionModel : public canvas::IViewItemModel {
public:
    const SelectionRect& rect() const { return _rect; }
    // An equal rectangle changes nothing; another one is stored and marks the model dirty.
    void setRect(const SelectionRect& rect) {
        if (rect == _rect) return;
        _rect = rect;
        dirty = true;
    }

    QPointF start{0, 0};
    bool visible = true;
    bool dirty = true;

private:
    SelectionRect _rect;
};

}  // namespace app
