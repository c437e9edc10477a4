#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VntLib/Protocol/ResponseFlag.h"

namespace qor {

// Requests waiting for their replies, in send order. A reply marks the first
// unmarked entry of its header; a poll looks only at the first entry of its
// header, so requests with the same header are answered in send order.
class WaitingList {
public:
    // Appends an unreceived entry for the header.
    void setWaitingHeader(const std::string& header);

    // (unreceived, "") while the first entry of the header is unmarked or there
    // is none; otherwise removes that entry and gives its state and status.
    std::pair<ReceiveStatusType, std::string> checkReceived(std::string_view header);

    // Removes the first entry of the header, if any.
    void removeWaitingHeader(std::string_view header);

    void clearWaitingHeader() { _flags.clear(); }

    // Marks the first unmarked entry of the header; nothing when there is none.
    void setReceivedFlag(std::string_view header, const std::string& status,
                         ReceiveStatusType receiveStatus = ReceiveStatusType::received);

    // Whether an unmarked entry of the header waits for its reply.
    bool isWaiting(std::string_view header) const;

    const std::vector<ResponseFlag>& flags() const { return _flags; }

private:
    std::vector<ResponseFlag> _flags;
};

}  // namespace qor
