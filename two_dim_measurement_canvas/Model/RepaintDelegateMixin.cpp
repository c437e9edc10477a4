/*
 * Passes repaint wishes on at once, or folds those made before a receiver is set into one, which
 * setNotify() delivers on arrival.
 */
#include "Model/RepaintDelegateMixin.h"

namespace canvas {

void RepaintDelegateMixin::request(bool force) {
    if (_notify) {
        _notify(force);
        return;
    }
    _earlyRequest = _earlyRequest.value_or(false) || force;
}

void RepaintDelegateMixin::setNotify(std::function<void(bool)> notify) {
    _notify = std::move(notify);
    if (_notify && _earlyRequest) {
        const bool force = *_earlyRequest;
        _earlyRequest.reset();
        _notify(force);
    }
}

}  // namespace canvas
