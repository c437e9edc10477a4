#pragma once

namespace app {

class RegionParameterPageNotifier;
struct RegionParameterModeEnvironment;

// The Edit menu of the region-parameter mode. "All selected" is the preview
// list's select-all; the current area is the area editor's current area.
class RegionParameterEditLogic {
public:
    // The current area's edit values become the copy.
    static void copy(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env);
    // The copy into every selected area (all selected) or the current area; in
    // per-area mode every region takes the first copied region's values.
    static void paste(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env);
    // Edit values to their defaults: every area (all selected) or the current one.
    static void remove(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env);
    // Edit values back to the originals: every area (all selected) or the
    // current one; in per-area mode every region then shows its area's first.
    static void reset(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env);

    RegionParameterEditLogic() = delete;
};

}  // namespace app
