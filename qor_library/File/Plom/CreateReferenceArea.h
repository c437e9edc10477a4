#pragma once

#include "File/Plom/RawReferenceAreaData.h"

#include <string>
#include <vector>

namespace qor {

class CreateReferenceArea {
public:
    // "steps=<layer text>" lines become layers (a text that does not parse is
    // skipped); other name=value lines become parameters when the name is allowed and
    // the value is a decimal integer. Empty lines are skipped.
    static RawReferenceAreaData fromFile(const std::vector<std::string>& allowedNames,
                                         const std::vector<std::string>& lines);
};

}  // namespace qor
