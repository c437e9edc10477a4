#pragma once

#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterEntry.h"
#include "VntLib/Data/Parameter/ParameterValue.h"

#include <string>
#include <vector>

namespace qor {

class CreateSensorParameter {
public:
    // One entry per name=value line, in file order, whose name has a definition. The
    // file holds hexadecimal parameters in decimal; a text parameter gives its text;
    // a value that is not a number gives 0. Lines that do not split into exactly two
    // parts are skipped.
    static std::vector<ParameterEntry<ParameterValue>> fromFile(
        const std::vector<ParameterDefinition>& definitions, const std::vector<std::string>& lines);
};

}  // namespace qor
