#include "VntLib/Protocol/ResponseDispatcher.h"

#include <stdexcept>
#include <utility>

namespace qor {

ResponseDispatcher::ResponseDispatcher(IProtocol& protocol, Handler errorCallback)
    : _protocol(protocol), _errorCallback(std::move(errorCallback)) {
    _responseSubscription =
        _protocol.onResponseReceived.listen([this](const ResponseMessage& m) { _handleResponse(m); });
    _errorSubscription = _protocol.onReceivedError.listen([this](const ResponseMessage& m) { _handleReceivedError(m); });
}

void ResponseDispatcher::registerHandler(const std::string& header, Handler handler) {
    if (_handlers.count(header) != 0) throw std::invalid_argument("ヘッダが重複");
    _handlers.emplace(header, std::move(handler));
    _order.push_back(header);
}

void ResponseDispatcher::_handleResponse(const ResponseMessage& message) {
    const auto it = _handlers.find(message.header);
    if (it == _handlers.end()) return;
    // Handlers are never replaced, and a map entry stays put when others are
    // added, so the handler may be called in place.
    it->second(message);
}

void ResponseDispatcher::_handleReceivedError(const ResponseMessage& message) {
    if (_errorCallback) _errorCallback(message);
}

}  // namespace qor
