#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Data/Reference/ReferenceRange.h"

namespace qor {

// The read-only view of one reference layer with its text form.
class IReferenceLayerRecord {
public:
    virtual ~IReferenceLayerRecord() = default;

    virtual int id() const = 0;
    virtual const std::vector<ReferenceRange>& ranges() const = 0;
    // The reference layer text: one hexadecimal digit of layer id, then 13
    // characters per step.
    virtual std::string toCommand() const = 0;
    // "steps=" + toCommand() + separator
    virtual std::string serialize(std::string_view separator) const = 0;
};

}  // namespace qor
