/*
 * Moves one edge of the current rectangle to a typed value. Both change methods turn the
 * origin-relative value into a stored coordinate and call moveEdge, which picks the corner lying
 * on that edge and rewrites it.
 */
#include "Page/Main/ContentView/EditorMode/RectEditorLogic.h"

#include "VntLib/Data/Type/Region/ModifyOperation.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace app {

namespace RectEditorLogicDetail {

// Moves the lower or upper edge along one axis (x when onX) to the stored coordinate v.
void moveEdge(qor::RegionRectRecord& rect, int v, bool isLower, bool onX) {
    auto coord = [onX](const qor::IntPoint& p) { return onX ? p.x : p.y; };
    auto with = [onX](qor::IntPoint p, int c) {
        (onX ? p.x : p.y) = c;
        return p;
    };
    const qor::IntPoint v1 = rect.vertex1();
    const qor::IntPoint v2 = rect.vertex2();
    // The corners may be stored in either order, so the comparison finds the one on the wanted
    // edge; when both share the coordinate, the first is edited for either edge.
    bool editFirst = true;
    if (coord(v1) != coord(v2)) editFirst = isLower ? coord(v1) < coord(v2) : coord(v1) > coord(v2);
    const qor::IntPoint edited = editFirst ? v1 : v2;
    const qor::IntPoint other = editFirst ? v2 : v1;
    const int editedIndex = editFirst ? 0 : 2;
    const int otherIndex = editFirst ? 2 : 0;
    // An edge pushed past the opposite one takes it along: with x from 100 to 300, a lower edge of
    // 400 puts both at 400, so the range shrinks to zero width and never inverts.
    if ((isLower && v > coord(other)) || (!isLower && v < coord(other))) {
        rect.modifyVertex(qor::ModifyOperation::replace, otherIndex, with(other, v));
    }
    rect.modifyVertex(qor::ModifyOperation::replace, editedIndex, with(edited, v));
}

}  // namespace RectEditorLogicDetail

void RectEditorLogic::_changeWidth(int value, bool isLower) {
    changeValue(qor::RegionType::rectangle, [value, isLower](qor::RegionRecord& r) {
        auto* rect = r.as<qor::RegionRectRecord>();
        // The origin's x is -shiftY and its y is shiftX, hence the opposite signs here and in
        // _changeHeight: with shiftY 50, a typed 200 is stored as 150.
        RectEditorLogicDetail::moveEdge(*rect, value - rect->shiftY(), isLower, true);
        return true;
    });
}

void RectEditorLogic::_changeHeight(int value, bool isLower) {
    changeValue(qor::RegionType::rectangle, [value, isLower](qor::RegionRecord& r) {
        auto* rect = r.as<qor::RegionRectRecord>();
        RectEditorLogicDetail::moveEdge(*rect, value + rect->shiftX(), isLower, false);
        return true;
    });
}

}  // namespace app
