#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

#include "SettingItem/SettingInputElement.h"

namespace app {

// One operation of a menu item or tool bar button; empty when the operation does not
// exist in the current state (a disabled item, a shortcut that does nothing).
using ToolOperation = std::function<QCoro::Task<>()>;

// Starts operations from menus, shortcuts and buttons without awaiting them. The
// operation is copied and kept alive until its task ends, so a rebuild that drops the
// object it came from while it runs is harmless. A value typed into the field that holds
// the focus is committed first: a shortcut leaves the focus where it is, and the
// operation must see (save, write, undo) what the field shows, as after a click.
class ToolOperationRunner {
public:
    static void run(const ToolOperation& operation) {
        if (!operation) return;
        inputs::SettingInputElement::commitFocused();
        auto task = runHeld(std::make_shared<const ToolOperation>(operation));  // not awaited
    }
    // A task that is already done after calling `step` (for operations that are plain calls).
    static QCoro::Task<> runNow(std::function<void()> step) {
        if (step) step();
        co_return;
    }

private:
    static QCoro::Task<> runHeld(std::shared_ptr<const ToolOperation> operation) { co_await (*operation)(); }
};

}  // namespace app
