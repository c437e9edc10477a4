#pragma once

#include <cstdint>
#include <string>

#include "VntLib/Data/Information/InformationRecord.h"

namespace app {

// Builds the information records of a model's built-in self-description.
class INRecordGenerator {
public:
    // A text record (asciiString) holding the text as it is.
    static qor::InformationRecord string(std::string key, std::string text);
    // A binary digit record: "1" for true, "0" for false.
    static qor::InformationRecord boolean(std::string key, bool value);
    // A number record, unsignedHexadecimal when `hexadecimal` is set, else
    // unsignedDecimal: the digits upper case, padded on the left with blanks to
    // `width`; a longer text stays whole.
    static qor::InformationRecord numeric(std::string key, bool hexadecimal, int width, std::int64_t value);

    INRecordGenerator() = delete;
};

}  // namespace app
