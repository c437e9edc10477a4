#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/Subscription.h"
#include "VntLib/Protocol/IProtocol.h"
#include "VntLib/Protocol/ResponseMessage.h"

namespace qor {

// Hands every verified reply to the handler registered for its header; replies
// with an unknown header are dropped. Failed lines go to the error callback.
class ResponseDispatcher {
public:
    using Handler = std::function<void(const ResponseMessage&)>;

    ResponseDispatcher(IProtocol& protocol, Handler errorCallback);
    ResponseDispatcher(const ResponseDispatcher&) = delete;
    ResponseDispatcher& operator=(const ResponseDispatcher&) = delete;

    // Throws std::invalid_argument ("ヘッダが重複") when the header already has a
    // handler; the table is then unchanged.
    void registerHandler(const std::string& header, Handler handler);

    // Registered headers, in registration order.
    const std::vector<std::string>& headers() const { return _order; }

private:
    void _handleResponse(const ResponseMessage& message);
    void _handleReceivedError(const ResponseMessage& message);

    IProtocol& _protocol;
    Handler _errorCallback;
    std::unordered_map<std::string, Handler> _handlers;
    std::vector<std::string> _order;
    Subscription _responseSubscription;
    Subscription _errorSubscription;
};

}  // namespace qor
