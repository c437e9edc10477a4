/*
 * Keeps the open requests in send order: a header is appended on sending, marked when its reply
 * comes and taken out by the poll that reads the result. Marking picks the first unmarked entry,
 * so among entries of one header the marked ones stand before the unmarked ones.
 */
#include "VntLib/Protocol/WaitingList.h"

#include <algorithm>

namespace qor {

void WaitingList::setWaitingHeader(const std::string& header) {
    _flags.push_back(ResponseFlag{header, ReceiveStatusType::unreceived, ""});
}

std::pair<ReceiveStatusType, std::string> WaitingList::checkReceived(std::string_view header) {
    const auto it = std::find_if(_flags.begin(), _flags.end(), [&](const ResponseFlag& f) { return f.header == header; });
    // Because of that order, an unmarked first entry means no later entry of this header is marked
    // either.
    if (it == _flags.end() || it->receiveStatus == ReceiveStatusType::unreceived) {
        return {ReceiveStatusType::unreceived, ""};
    }
    // The status is moved out before erase destroys the entry.
    std::pair<ReceiveStatusType, std::string> result{it->receiveStatus, std::move(it->status)};
    _flags.erase(it);
    return result;
}

void WaitingList::removeWaitingHeader(std::string_view header) {
    const auto it = std::find_if(_flags.begin(), _flags.end(), [&](const ResponseFlag& f) { return f.header == header; });
    if (it != _flags.end()) _flags.erase(it);
}

void WaitingList::setReceivedFlag(std::string_view header, const std::string& status, ReceiveStatusType receiveStatus) {
    const auto it = std::find_if(_flags.begin(), _flags.end(), [&](const ResponseFlag& f) {
        return f.header == header && f.receiveStatus == ReceiveStatusType::unreceived;
    });
    // A reply that nobody waits for changes nothing.
    if (it == _flags.end()) return;
    it->receiveStatus = receiveStatus;
    it->status = status;
}

bool WaitingList::isWaiting(std::string_view header) const {
    return std::any_of(_flags.begin(), _flags.end(), [&](const ResponseFlag& f) {
        return f.header == header && f.receiveStatus == ReceiveStatusType::unreceived;
    });
}

}  // namespace qor
