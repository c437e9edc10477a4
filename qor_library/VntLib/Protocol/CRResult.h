#pragma once

#include <string>

namespace qor {

// Outcome of reading one sensor parameter. Both flags false: the value is in
// the sensor parameter holder.
struct CRResult {
    std::string name;
    bool isTimeout = false;  // no reply came in time
    bool isFailed = false;   // a reply came with a status other than "00"

    bool operator==(const CRResult&) const = default;
};

}  // namespace qor
