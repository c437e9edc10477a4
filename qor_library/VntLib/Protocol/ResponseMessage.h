#pragma once

#include <string>

#include "VntLib/Protocol/ProtocolErrorType.h"

namespace qor {

// One received line cut into its pieces. header keeps the "#" ("#IN", "#cAR");
// status is the 2-character code after it; data is what follows the first ":"
// up to the checksum. A format error leaves all three empty.
struct ResponseMessage {
    std::string header;
    std::string status;
    std::string data;
    ProtocolErrorType errorType = ProtocolErrorType::noError;

    bool operator==(const ResponseMessage&) const = default;
};

}  // namespace qor
