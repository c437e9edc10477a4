#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace qor {

// Reads and writes the shape part of one region text (what follows the type
// code up to the ":"). One implementation per shape type; none keeps state.
class RegionTypeParser {
public:
    struct Parsed {
        MutableRegionPtr record;
        bool ok = false;
    };

    virtual ~RegionTypeParser() = default;

    // The shape record over the base (id, parameters, shift), with the lengths
    // of the text multiplied by the range resolution. May throw
    // RegionTextTooShort when a field runs past the end of the text.
    virtual Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const = 0;

    // The shape part of the region, lengths divided by the range resolution and
    // rounded; the empty text for a region of another record class; none when
    // a value does not fit its field.
    virtual std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const = 0;
};

}  // namespace qor
