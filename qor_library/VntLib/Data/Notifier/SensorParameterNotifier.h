#pragma once

#include "VntLib/Data/Parameter/AbstUniqueParameterNotifier.h"
#include "VntLib/Data/Parameter/VntParameter.h"

namespace qor {

// Observable holder of the sensor parameters.
class SensorParameterNotifier : public AbstUniqueParameterNotifier<ParameterValue, VntParameter> {
public:
    using AbstUniqueParameterNotifier::AbstUniqueParameterNotifier;
};

}  // namespace qor
