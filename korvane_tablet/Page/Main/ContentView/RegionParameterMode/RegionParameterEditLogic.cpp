/*
 * Carries out the edit commands by combining the environment's selection with the page's value
 * operations. Paste, remove and reset share one pattern: read the current area, change either the
 * whole selection or that area, then reduce the selection to that area.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterEditLogic.h"

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"

namespace app {

void RegionParameterEditLogic::copy(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env) {
    page.setCopied(page.getAreaEditValues(env.areaId()));
}

void RegionParameterEditLogic::paste(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env) {
    // Without a copy the command ends here, and the selection stays as it was.
    if (!page.copied()) return;
    const auto values = *page.copied();
    const bool perArea = env.perArea();
    const int current = env.areaId();
    if (env.allSelected()) {
        const auto areas = env.selectedAreaIds ? env.selectedAreaIds() : std::vector<int>{};
        for (const int area : areas) page.setAreaEditValue(values, area, perArea);
    } else {
        page.setAreaEditValue(values, current, perArea);
    }
    env.selectSingle(current);
}

void RegionParameterEditLogic::remove(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env) {
    const int current = env.areaId();
    if (env.allSelected()) {
        page.setAllDefaultValue();
    } else {
        page.setAreaDefaultValue(current);
    }
    env.selectSingle(current);
}

void RegionParameterEditLogic::reset(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env) {
    const bool perArea = env.perArea();
    const int current = env.areaId();
    if (env.allSelected()) {
        page.discardEditValue();
    } else {
        page.discardAreaEditValue(current);
    }
    // This has to follow the discard, which brings back the originals of each region; run earlier,
    // its common values would be overwritten.
    if (perArea) page.setSameEditParams();
    env.selectSingle(current);
}

}  // namespace app
