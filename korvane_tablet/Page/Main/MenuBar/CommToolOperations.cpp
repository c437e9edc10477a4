/*
 * Decides once, at construction, which sensor commands can be used, by copying the targets whose
 * conditions hold in the given state. The others stay empty, and a menu row with an empty
 * operation is disabled. The result is a snapshot: after a connection, teaching or view change, a
 * new object has to be built.
 */
#include "Page/Main/MenuBar/CommToolOperations.h"

#include "Page/Main/ViewModeExtension.h"

namespace app {

namespace CommToolOperationsDetail {

ToolOperation presentCommOperation(const ToolOperation& target) {
    return target;
}

}  // namespace CommToolOperationsDetail

CommToolOperations::CommToolOperations(const ToolOperationContext& context)
    : CommToolOperations(context, context.read()) {}

CommToolOperations::CommToolOperations(const ToolOperationContext& context, const ToolOperationState& state) {
    using CommToolOperationsDetail::presentCommOperation;
    const ToolOperationTargets& t = context.targets;
    const bool connected = state.connected;
    const bool editor = ViewModeExtension::operation(state.viewMode) == OperationMode::editor;
    const bool options = state.viewMode == ViewMode::options;
    if (!connected) _functions.connect = presentCommOperation(t.connectToSensor);
    if (connected && !state.teaching) {
        _functions.disconnect = presentCommOperation(t.disconnectSensor);
        _functions.information = presentCommOperation(t.showSensorInfo);
    }
    // Unlike the commands around it, reboot does not depend on teaching.
    if (connected && options) _functions.reboot = presentCommOperation(t.rebootSensor);
    if (connected && !state.teaching && editor) {
        _functions.readAll = presentCommOperation(t.readAllSetting);
        // A running write withholds only another write; read all stays on offer.
        if (!state.writingToSensor) _functions.writeAll = presentCommOperation(t.writeAllSetting);
    }
}

}  // namespace app
