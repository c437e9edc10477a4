#pragma once

#include <string>
#include <string_view>

namespace qor {

// An object that writes itself as key=value text lines. Every line, the last one
// included, ends with the given separator ("\n" in project files, "\r\n" in scan
// logs); an object with nothing to write gives "".
class ISerializable {
public:
    virtual ~ISerializable() = default;

    virtual std::string serialize(std::string_view separator) const = 0;
};

}  // namespace qor
