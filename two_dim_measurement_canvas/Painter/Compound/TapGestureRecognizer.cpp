/*
 * Turns raw pointer events into presses, taps and drags with a small state machine. A press stores
 * its position, time and button; moves measure their distance from that position until a drag
 * begins; a release or a cancel clears the state and reports how the press ended. The button
 * stored at the press picks the handlers up to the end, whatever later events carry.
 */
#include "Painter/Compound/TapGestureRecognizer.h"

#include <QLineF>

namespace canvas {

namespace tap_gesture_detail {
void call(const TapGestureHandlers::Handler& handler, QPointF position) {
    if (handler) handler(position);
}
}  // namespace tap_gesture_detail

TapGestureRecognizer::TapGestureRecognizer(TapGestureHandlers handlers, std::function<QPointF(QPointF)> toScene)
    : _handlers(std::move(handlers)), _toScene(std::move(toScene)) {}

bool TapGestureRecognizer::pointerDown(QPointF screenPosition, Qt::MouseButtons buttons, std::optional<qint64> timeMs) {
    if (_downPosition) return false;  // a further button during a press
    // An exact comparison: both buttons held together match neither and are refused.
    if (buttons != Qt::LeftButton && buttons != Qt::RightButton) return false;
    _downPosition = screenPosition;
    _dragging = false;
    _downTime = timeMs;
    _isPrimary = buttons == Qt::LeftButton;
    tap_gesture_detail::call(_isPrimary ? _handlers.primaryDown : _handlers.secondaryDown, _toScene(screenPosition));
    return true;
}

void TapGestureRecognizer::pointerMove(QPointF screenPosition, Qt::MouseButtons buttons) {
    if (buttons != Qt::LeftButton && buttons != Qt::RightButton) return;
    if (!_downPosition) return;
    if (!_dragging) {
        // The threshold itself still counts as a tap: a move by (6, 8) is 10 long and starts
        // nothing, one by (6, 9) does. Once dragging, the distance is not measured again, so
        // coming back does not end the drag.
        if (QLineF(*_downPosition, screenPosition).length() <= kDragThreshold) return;
        _dragging = true;
        tap_gesture_detail::call(_isPrimary ? _handlers.primaryDragStart : _handlers.secondaryDragStart,
                                 _toScene(screenPosition));
        return;
    }
    tap_gesture_detail::call(_isPrimary ? _handlers.primaryDragging : _handlers.secondaryDragging,
                             _toScene(screenPosition));
}

void TapGestureRecognizer::pointerUp(QPointF screenPosition, std::optional<qint64> timeMs) {
    end(screenPosition, timeMs);
}

// Without a time, a press that never became a drag cannot end as a tap; a drag still gets its drag
// end.
void TapGestureRecognizer::pointerCancel(QPointF screenPosition) { end(screenPosition, std::nullopt); }

void TapGestureRecognizer::end(QPointF screenPosition, std::optional<qint64> timeMs) {
    if (!_downPosition) return;
    // Copied out so that the state is reset before a handler runs and finds the recognizer ready
    // for a new press.
    const bool primary = _isPrimary;
    const bool dragging = _dragging;
    const auto downTime = _downTime;
    _downPosition.reset();
    _dragging = false;
    _downTime.reset();
    if (dragging) {
        tap_gesture_detail::call(primary ? _handlers.primaryDragEnd : _handlers.secondaryDragEnd, _toScene(screenPosition));
        return;
    }
    // Down at 100 and up at 109 is too short, up at 110 is a tap. A time missing on either side
    // counts as too short.
    if (!downTime || !timeMs || *timeMs - *downTime < kMinimumPressMs) {
        if (_handlers.pressEndWithoutTap) _handlers.pressEndWithoutTap();
        return;
    }
    tap_gesture_detail::call(primary ? _handlers.primaryTapUp : _handlers.secondaryTapUp, _toScene(screenPosition));
}

}  // namespace canvas
