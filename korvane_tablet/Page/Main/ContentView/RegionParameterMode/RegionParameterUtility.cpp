/*
 * Routes the question whether regions hold equal values to one of two tests, chosen by sensor
 * kind.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterUtility.h"

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"

namespace app {

bool RegionParameterUtility::areRegionParamsSameValue(bool isMultiLayer, const RegionParameterPageNotifier& page,
                                                      const RegionParameterModeEnvironment& env) {
    if (isMultiLayer) return page.areSameValueInEachArea();
    // The test is optional; when none is supplied the answer is true, so callers see no
    // difference.
    return env.layerRegionParamsSameValue ? env.layerRegionParamsSameValue() : true;
}

}  // namespace app
