/*
 * Shares one offset reader and writer among the shapes whose geometry is a single offset, with the
 * record class as template parameter. parse builds a RegionDependentRecord from the base and then
 * a Record from that and the offset; merge takes the offset back out and returns an empty text for
 * another record class.
 */
#pragma once

#include <memory>

#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"
#include "VntLib/Controller/AreaCommand/RegionTypeParser.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"

namespace qor {

// The dependent shapes (straight, fan, ratio): exactly 4 hexadecimal digits of
// offset. Any other length reads as offset 0 and fails.
template <class Record>
class RegionDependentParser : public RegionTypeParser {
public:
    static constexpr std::size_t kOffsetWidth = 4;

    Parsed parse(const RegionRecord& base, std::string_view shapeText, int rangeResolution) const override {
        const RegionDependentRecord dependent(base);
        if (shapeText.size() != kOffsetWidth) return {std::make_shared<Record>(dependent, 0), false};
        // Only the length has been checked: four characters that are not hexadecimal give offset 0
        // and still succeed. "0064" at resolution 5 gives 500 mm.
        const int offset = RegionTextCodec::toMillimetres(RegionTextCodec::hexOrZero(shapeText), rangeResolution);
        return {std::make_shared<Record>(dependent, offset), true};
    }

    std::optional<std::string> merge(const RegionRecord& region, int rangeResolution) const override {
        const auto* record = region.as<Record>();
        if (!record) return std::string();
        std::string text;
        if (!RegionTextCodec::appendUnsigned(text, RegionTextCodec::toSensorUnits(record->offset(), rangeResolution),
                                             kOffsetWidth)) {
            return std::nullopt;
        }
        return text;
    }
};

}  // namespace qor
