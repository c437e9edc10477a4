#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointF>
#include <Qt>

#include "Painter/Interfaces/ButtonKind.h"
#include "Painter/Interfaces/CanvasContext.h"
#include "Painter/Interfaces/ICanvasRotateService.h"

namespace canvas {

// Base of every drawn object's service: hit tests, hovering, taps, drags and the
// reactions to zoom and rotation. Services are held by shared ownership, so a
// pressed or hovered service stays alive when its object list is rebuilt.
class AbstViewItemService : public ICanvasRotateService, public std::enable_shared_from_this<AbstViewItemService> {
public:
    using Ptr = std::shared_ptr<AbstViewItemService>;
    // A drag phase bound to its service: (context, local position, scene-pixel position, button).
    using DragPhase = std::function<void(CanvasContext, QPointF, QPointF, ButtonKind)>;

    ~AbstViewItemService() override = default;

    bool isTappable() const { return _isTappable; }
    bool isHoverable() const { return _isHoverable; }
    bool isHoverTarget() const { return _isHoverTarget; }
    bool isDraggable() const { return _isDraggable; }
    bool shouldScale() const { return _shouldScale; }
    void setShouldScale(bool value) { _shouldScale = value; }
    bool isEnable() const { return _isEnable; }
    void setIsEnable(bool value) { _isEnable = value; }

    // Asked before findTap; a service that answers false is passed over for this press.
    virtual bool isTapEnabled() const = 0;
    // The service that takes a press at a canvas position with this button, or none.
    virtual Ptr findTap(QPointF canvasPosition, ButtonKind button);
    virtual Ptr findHover(CanvasContext context, QPointF canvasPosition);
    virtual void hover(CanvasContext context, QPointF canvasPosition);
    virtual void exit(CanvasContext context);
    // The cursor while hovered; none leaves the canvas's default.
    virtual std::optional<Qt::CursorShape> cursor(CanvasContext context);
    virtual void tapDown(CanvasContext context, ButtonKind button);
    virtual void tapUp(CanvasContext context, ButtonKind button);
    virtual void dragStart(CanvasContext context, QPointF localPosition, QPointF scenePosition, ButtonKind button);
    virtual void dragging(CanvasContext context, QPointF localPosition, QPointF scenePosition, ButtonKind button);
    virtual void dragEnd(CanvasContext context, QPointF localPosition, QPointF scenePosition, ButtonKind button);
    virtual void updateScale(CanvasContext context);
    virtual void updateIfNecessary(CanvasContext context);
    void onChangedRotate() override;

    // The drag phases as bound operations, so one dispatch routine serves all three.
    DragPhase dragStartPhase();
    DragPhase draggingPhase();
    DragPhase dragEndPhase();

protected:
    AbstViewItemService(bool tappable, bool hoverable, bool hoverTarget, bool draggable)
        : _isTappable(tappable), _isHoverable(hoverable), _isHoverTarget(hoverTarget), _isDraggable(draggable) {}

    bool _isTappable;
    bool _isHoverable;
    bool _isHoverTarget;
    bool _isDraggable;

private:
    bool _shouldScale = true;
    bool _isEnable = true;
};

}  // namespace canvas
