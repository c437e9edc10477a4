#pragma once

namespace app {

class RegionParameterPageNotifier;
struct RegionParameterModeEnvironment;

class RegionParameterUtility {
public:
    // Whether every region of every area holds the same region parameters: on
    // multi-layer sensors by the region-parameter page, otherwise by the area
    // edit model's own test.
    static bool areRegionParamsSameValue(bool isMultiLayer, const RegionParameterPageNotifier& page,
                                         const RegionParameterModeEnvironment& env);

    RegionParameterUtility() = delete;
};

}  // namespace app
