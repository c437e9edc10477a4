#pragma once

#include <string>

namespace qor {

// One parameter value as wire text.
struct ParameterDetail {
    std::string name{};
    std::string value{};

    // name + "=" + value
    std::string getStr() const { return name + "=" + value; }
    std::string toString() const { return getStr(); }

    bool operator==(const ParameterDetail&) const = default;
};

}  // namespace qor
