/*
 * Copies the view switches' targets and check marks out of one state snapshot when constructed, so
 * later changes show only in a newly built object.
 */
#include "Page/Main/MenuBar/ViewToolOperations.h"

namespace app {

namespace ViewToolOperationsDetail {

// Returns a copy, so a target left empty stays empty here.
ToolOperation presentOperation(const ToolOperation& target) {
    return target;
}

}  // namespace ViewToolOperationsDetail

ViewToolOperations::ViewToolOperations(const ToolOperationContext& context)
    : ViewToolOperations(context, context.read()) {}

// The marks fill Checked by position, so their order must follow its fields; they are taken in
// every view mode, even where the operation stays unset.
ViewToolOperations::ViewToolOperations(const ToolOperationContext& context, const ToolOperationState& state)
    : _checked{state.displayRange, state.displayIntensity, state.dataTableVisible} {
    using ViewToolOperationsDetail::presentOperation;
    const ToolOperationTargets& t = context.targets;
    if (drawsMeasurement(state.viewMode)) {
        _functions.displayDistance = presentOperation(t.switchDistanceDisplay);
        _functions.displayIntensity = presentOperation(t.switchIntensityDisplay);
    }
    // In areaEditor, for example, both display switches are set above but showTable keeps its
    // default.
    if (state.viewMode == ViewMode::monitor) _functions.showTable = presentOperation(t.toggleVisibleTable);
}

bool ViewToolOperations::drawsMeasurement(ViewMode mode) {
    return mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
           mode == ViewMode::ioSimulation;
}

}  // namespace app
