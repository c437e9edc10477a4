#pragma once

namespace qor {

// State of one awaited reply in the waiting list.
enum class ReceiveStatusType { unreceived, received, crcError };

}  // namespace qor
