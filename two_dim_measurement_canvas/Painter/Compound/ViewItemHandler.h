#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointF>

#include "Model/CanvasStateNotifier.h"
#include "Model/Drawable2DObjectNotifier.h"
#include "Painter/Interfaces/ButtonKind.h"

namespace canvas {

// The pointer dispatcher of a canvas: offers presses to the drawn objects from the
// top-most down (area layer first, then the measurement layer), hands the drag
// phases to the drag target and keeps track of the hovered object. Positions come
// in scene pixels.
class ViewItemHandler {
public:
    struct Hooks {
        std::function<CanvasContext()> context;
        std::function<void()> requestAreaRepaint;
        std::function<void(std::optional<Qt::CursorShape>)> setCursor;
    };

    ViewItemHandler(CanvasStateNotifier& state, Drawable2DObjectNotifier& areaLayer,
                    Drawable2DObjectNotifier& measurementLayer, Hooks hooks);

    void down(QPointF scenePosition, ButtonKind button);
    void tapUp(ButtonKind button);
    void dragStart(QPointF scenePosition, ButtonKind button);
    void dragging(QPointF scenePosition, ButtonKind button);
    void dragEnd(QPointF scenePosition, ButtonKind button);
    void pressEndWithoutTap();
    void hover(QPointF scenePosition);

    QPointF toCanvas(QPointF scenePosition) const;
    static QPointF toLocal(QPointF canvasPosition) { return {canvasPosition.x(), -canvasPosition.y()}; }

private:
    AbstViewItemService::Ptr search(Drawable2DObjectNotifier& layer, QPointF canvasPosition, ButtonKind button) const;
    void dispatchDrag(AbstViewItemService::DragPhase (AbstViewItemService::*phase)(), QPointF scenePosition,
                      ButtonKind button);
    CanvasContext context() const { return _hooks.context ? _hooks.context() : nullptr; }

    CanvasStateNotifier& _state;
    Drawable2DObjectNotifier& _areaLayer;
    Drawable2DObjectNotifier& _measurementLayer;
    Hooks _hooks;
};

}  // namespace canvas
