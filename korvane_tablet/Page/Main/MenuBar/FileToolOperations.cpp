/*
 * Offers the project file commands that fit the given state, each wrapped so that the held-key
 * record is cleared before the action starts. Availability is checked first for the whole group,
 * then once more for the two saving commands. Whatever is not assigned stays empty and counts as
 * disabled.
 */
#include "Page/Main/MenuBar/FileToolOperations.h"

#include "Page/Main/ViewModeExtension.h"

namespace app {

namespace FileToolOperationsDetail {

ToolOperation afterClearingKeys(const ToolOperationTargets& targets, const ToolOperation& action) {
    // Wrapping an empty action would give a non-empty operation, and the command would look
    // enabled with nothing to run.
    if (!action) return {};
    // Both functions are copied, so the operation does not depend on the context's lifetime.
    return [clear = targets.clearHeldKeys, action]() -> QCoro::Task<> {
        if (clear) clear();
        return action();
    };
}

}  // namespace FileToolOperationsDetail

FileToolOperations::FileToolOperations(const ToolOperationContext& context)
    : FileToolOperations(context, context.read()) {}

FileToolOperations::FileToolOperations(const ToolOperationContext& context, const ToolOperationState& state) {
    if (!isAvailable(state)) return;
    using FileToolOperationsDetail::afterClearingKeys;
    const ToolOperationTargets& t = context.targets;
    _functions.createNew = afterClearingKeys(t, t.createNew);
    _functions.open = afterClearingKeys(t, t.open);
    _functions.import = afterClearingKeys(t, t.import);
    // Pages half filled from the sensor are no project to save.
    if (state.fillingPages) return;
    _functions.save = afterClearingKeys(t, t.save);
    _functions.saveAs = afterClearingKeys(t, t.saveAs);
}

bool FileToolOperations::isAvailable(const ToolOperationState& state) {
    return ViewModeExtension::operation(state.viewMode) == OperationMode::editor && !state.teaching &&
           !state.allPreviewsSelected;
}

}  // namespace app
