#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

// The display switches of the View menu and the check marks they show. The distance
// and intensity switches exist in the views that draw the measurement (monitor, area
// editor, reference-area editor, input/output simulation); the data table only in the
// monitor.
class ViewToolOperations {
public:
    struct Functions {
        ToolOperation displayDistance, displayIntensity, showTable;
    };
    // The canvas controller's flags when the operations were built.
    struct Checked {
        bool displayDistance = false;
        bool displayIntensity = false;
        bool showTable = false;
    };

    explicit ViewToolOperations(const ToolOperationContext& context);
    ViewToolOperations(const ToolOperationContext& context, const ToolOperationState& state);

    const Functions& functions() const { return _functions; }
    const Checked& checked() const { return _checked; }

    static bool drawsMeasurement(ViewMode mode);

private:
    Functions _functions;
    Checked _checked;
};

}  // namespace app
