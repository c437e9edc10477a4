#pragma once

#include <cstdint>

#include "VntLib/Data/Parameter/AbstUniqueParameterNotifier.h"
#include "VntLib/Data/Parameter/ReferenceParameter.h"

namespace qor {

// Observable holder of the reference-area parameters (integers only).
class ReferenceParameterNotifier : public AbstUniqueParameterNotifier<std::int64_t, ReferenceParameter> {
public:
    using AbstUniqueParameterNotifier::AbstUniqueParameterNotifier;
};

}  // namespace qor
