#pragma once

#include <QObject>

namespace inputs {

// Tells an awaiting coroutine, once, that a dialog has gone: closed or destroyed.
// It lives in the awaiting coroutine, not in the dialog, so a dialog deleted by
// its parent still wakes its caller.
class RouteCompletion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void complete() {
        if (_completed) return;
        _completed = true;
        emit completed();
    }
    bool isCompleted() const { return _completed; }

signals:
    void completed();

private:
    bool _completed = false;
};

}  // namespace inputs
