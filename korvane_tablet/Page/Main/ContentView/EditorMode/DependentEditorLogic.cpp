/*
 * Sets the offset of the current dependent region through changeValue, which brings the commit and
 * repaints; with no region or one of another type, nothing happens.
 */
#include "Page/Main/ContentView/EditorMode/DependentEditorLogic.h"

#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace app {

void DependentEditorLogic::changeOffset(int offset) {
    const qor::RegionPtr region = currentRegion();
    if (!region || !qor::isDependentType(region->type())) return;
    changeValue(region->type(), [offset](qor::RegionRecord& r) {
        auto* dependent = r.as<qor::RegionDependentRecord>();
        if (!dependent) return false;
        dependent->setOffset(offset);
        return true;
    });
}

}  // namespace app
