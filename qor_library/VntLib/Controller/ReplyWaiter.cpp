/*
 * Waits for one reply by polling the handler; giving up cleans the waiting list and the receive
 * buffer here, while a received or damaged reply leaves the buffer to the caller.
 */
#include "VntLib/Controller/ReplyWaiter.h"

#include "VntLib/Connection/SteadySleep.h"

namespace qor {

QCoro::Task<std::pair<ReceiveStatusType, std::string>> ReplyWaiter::waitForReply(
    ResponseHandler& handler, IProtocol& protocol, std::string header, ReplyTiming timing, bool alreadyWaiting,
    std::function<bool()> cancelled, std::shared_ptr<const bool> alive) {
    using Result = std::pair<ReceiveStatusType, std::string>;
    // An empty alive pointer means that the owner is not tracked, and gone() is then false.
    const auto gone = [&alive] { return alive && !*alive; };
    if (!alreadyWaiting) handler.setWaitingHeader(header);
    co_await SteadySleep::sleepFor(timing.waitTime);
    for (int poll = 0; poll < timing.maxCheckCount; ++poll) {
        if (gone()) co_return Result{ReceiveStatusType::unreceived, ""};
        if (cancelled && cancelled()) break;
        auto result = handler.checkReceived(header);
        if (result.first != ReceiveStatusType::unreceived) co_return result;
        // No pause follows the last poll: 100 polls have 99 intervals between them.
        if (poll + 1 < timing.maxCheckCount) co_await SteadySleep::sleepFor(timing.checkInterval);
    }
    if (gone()) co_return Result{ReceiveStatusType::unreceived, ""};
    handler.removeWaitingHeader(header);
    protocol.clearBuffer();
    co_return Result{ReceiveStatusType::unreceived, ""};
}

}  // namespace qor
