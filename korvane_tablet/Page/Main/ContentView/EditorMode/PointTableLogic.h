#pragma once

#include <functional>

#include <QCoro/QCoroTask>

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

namespace qor {
class RegionPolygonRecord;
}

namespace app {

// The vertex table's operations. Rows are the current region's vertices in the frame the user
// sees; polygon and free regions take typed coordinates and added or removed vertices. A typed
// value is one undo step of the slot, as a canvas drag is.
class PointTableLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    // Row tapped: it becomes the current vertex.
    void onTapped(int row);
    // A cell input gained or lost focus: the history is blocked while it has it.
    void onFocusChanged(bool hasFocus);
    // A cell input committed value for the shown point of row (X cell when isX).
    void onValueChanged(int value, qor::IntPoint shown, int row, bool isX);
    // Adds a vertex at the region's origin; warn is awaited when the region passes 30 vertices.
    QCoro::Task<> addPoint(std::function<QCoro::Task<>()> warn);
    // Removes the current vertex (never the origin row).
    void removePoint();

    // The current region's shown vertices; empty past the layer.
    std::vector<qor::IntPoint> shownVertices() const;
    bool isPolygonal() const;
    // A cell input has focus.
    bool isEditing() const { return _focused; }

private:
    bool _focused = false;
};

}  // namespace app
