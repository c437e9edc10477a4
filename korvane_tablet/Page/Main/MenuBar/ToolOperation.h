#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

#include <QPointer>
#include <QStringList>

class QWidget;

namespace app {

// One operation of a menu item or tool bar button; empty when the operation does not
// exist in the current state (a disabled item, a shortcut that does nothing).
using ToolOperation = std::function<QCoro::Task<>()>;

// Starts operations from menus, shortcuts and buttons without awaiting them. The
// operation is copied and kept alive until its task ends, so a rebuild that drops the
// object it came from while it runs is harmless. An operation that fails is reported in
// the error dialog over `context` (the bar, menu or screen it was started from; over the
// program's window once that has gone), like every other start nobody awaits. A value
// typed into the field that holds the focus is committed first: a shortcut leaves the
// focus where it is, and the operation must see (save, write, undo) what the field
// shows, as after a click. A typed value past the field's range is brought into it, and
// the user is told so, naming the field, the value and the range, before the operation
// runs: a menu item, its button and its shortcut all say it.
class ToolOperationRunner {
public:
    static void run(QWidget* context, const ToolOperation& operation);
    // A task that is already done after calling `step` (for operations that are plain calls).
    static QCoro::Task<> runNow(std::function<void()> step) {
        if (step) step();
        co_return;
    }

private:
    static QCoro::Task<> runHeld(std::shared_ptr<const ToolOperation> operation) { co_await (*operation)(); }
    static QCoro::Task<> tellThenRun(QPointer<QWidget> context, QStringList told,
                                     std::shared_ptr<const ToolOperation> operation);
};

}  // namespace app
