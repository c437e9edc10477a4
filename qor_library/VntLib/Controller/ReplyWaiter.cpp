#include "VntLib/Controller/ReplyWaiter.h"

#include <QCoroTimer>

namespace qor {

QCoro::Task<std::pair<ReceiveStatusType, std::string>> ReplyWaiter::waitForReply(ResponseHandler& handler,
                                                                                 IProtocol& protocol,
                                                                                 std::string header,
                                                                                 ReplyTiming timing) {
    handler.setWaitingHeader(header);
    co_await QCoro::sleepFor(timing.waitTime);
    for (int poll = 0; poll < timing.maxCheckCount; ++poll) {
        auto result = handler.checkReceived(header);
        if (result.first != ReceiveStatusType::unreceived) co_return result;
        if (poll + 1 < timing.maxCheckCount) co_await QCoro::sleepFor(timing.checkInterval);
    }
    handler.removeWaitingHeader(header);
    protocol.clearBuffer();
    co_return std::pair<ReceiveStatusType, std::string>{ReceiveStatusType::unreceived, ""};
}

}  // namespace qor
