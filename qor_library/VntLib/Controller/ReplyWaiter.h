#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QCoroTask>

#include "VntLib/Protocol/CommType.h"
#include "VntLib/Protocol/IProtocol.h"
#include "VntLib/Protocol/ResponseHandler.h"

namespace qor {

// The timed wait for one reply: registers the request's header in the waiting
// list, waits the first wait, then polls every check interval until the reply
// is seen or the poll count is used up. On giving up the entry is removed and
// the protocol's receive buffer emptied.
class ReplyWaiter {
public:
    // Call right after the command was handed to the link, with no wait in
    // between, so that the entry is in place before any reply is handled; or
    // register the entry before handing the command over and pass
    // alreadyWaiting. Gives (received or crcError, status code), or
    // (unreceived, "") on giving up. When `cancelled` says so at a poll, the
    // wait gives up at once. Waits end no earlier than the timing says.
    //
    // `alive` belongs to the owner of the handler and the protocol: when it
    // reads false after a wait, both are gone, and the wait gives
    // (unreceived, "") without touching either of them again.
    static QCoro::Task<std::pair<ReceiveStatusType, std::string>> waitForReply(
        ResponseHandler& handler, IProtocol& protocol, std::string header, ReplyTiming timing,
        bool alreadyWaiting = false, std::function<bool()> cancelled = {},
        std::shared_ptr<const bool> alive = {});
};

}  // namespace qor
