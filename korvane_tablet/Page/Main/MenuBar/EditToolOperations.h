#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

// The edit operations of the Edit menu and the tool bar for the current view mode:
// one rule set each for the area, region-parameter, sensor-parameter and
// reference-area editors; the other views offer none.
class EditToolOperations {
public:
    struct Functions {
        ToolOperation undo, redo, copy, cut, paste, remove, reset, selectAll, areaRotate;
    };

    explicit EditToolOperations(const ToolOperationContext& context);
    EditToolOperations(const ToolOperationContext& context, const ToolOperationState& state);

    const Functions& functions() const { return _functions; }
    // Whether `selectAll` deselects (every preview selected) rather than selects all.
    bool selectAllDeselects() const { return _selectAllDeselects; }

private:
    void setAreaEdit(const ToolOperationTargets& t, const ToolOperationState& s);
    void setRegionParameterEdit(const ToolOperationTargets& t, const ToolOperationState& s);
    void setSensorParameterEdit(const ToolOperationTargets& t, const ToolOperationState& s);
    void setReferenceAreaEdit(const ToolOperationTargets& t, const ToolOperationState& s);

    Functions _functions;
    bool _selectAllDeselects = false;
};

}  // namespace app
