#pragma once

#include <string>

#include "VntLib/Protocol/ReceiveStatusType.h"

namespace qor {

// One awaited reply in the waiting list.
struct ResponseFlag {
    std::string header;  // with "#"
    ReceiveStatusType receiveStatus = ReceiveStatusType::unreceived;
    std::string status;  // the reply's 2-character code; "" until it arrives
};

}  // namespace qor
