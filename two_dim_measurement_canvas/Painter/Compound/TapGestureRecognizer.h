#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <Qt>

namespace canvas {

// The handlers of the canvas's pointer recognizer; every position is in scene pixels.
struct TapGestureHandlers {
    using Handler = std::function<void(QPointF)>;
    Handler secondaryTapUp, secondaryDown, secondaryDragStart, secondaryDragging, secondaryDragEnd;
    Handler primaryTapUp, primaryDown, primaryDragStart, primaryDragging, primaryDragEnd;
    // A press shorter than the minimum ended: no tap-up; the press state is reset.
    std::function<void()> pressEndWithoutTap;
};

// Tells presses, taps and drags of exactly the primary or exactly the secondary
// button apart. Positions come in logical screen pixels (the drag threshold is
// measured there, whatever the zoom) and go out in scene pixels.
class TapGestureRecognizer {
public:
    static constexpr double kDragThreshold = 10;  // logical screen pixels
    static constexpr qint64 kMinimumPressMs = 10;

    TapGestureRecognizer(TapGestureHandlers handlers, std::function<QPointF(QPointF)> toScene);

    // Answers whether the press is tracked.
    bool pointerDown(QPointF screenPosition, Qt::MouseButtons buttons, std::optional<qint64> timeMs);
    void pointerMove(QPointF screenPosition, Qt::MouseButtons buttons);
    void pointerUp(QPointF screenPosition, std::optional<qint64> timeMs);
    void pointerCancel(QPointF screenPosition);

    bool isTracking() const { return _downPosition.has_value(); }
    bool isDragging() const { return _dragging; }
    bool isPrimary() const { return _isPrimary; }

private:
    void end(QPointF screenPosition, std::optional<qint64> timeMs);

    TapGestureHandlers _handlers;
    std::function<QPointF(QPointF)> _toScene;
    std::optional<QPointF> _downPosition;
    bool _dragging = false;
    std::optional<qint64> _downTime;
    bool _isPrimary = false;
};

}  // namespace canvas
