#include "Messenger.h"

namespace engine {

void Messenger::setMessageHandler(const QString& channel, Handler handler) {
    if (handler) {
        _handlers[channel] = std::move(handler);
    } else {
        _handlers.erase(channel);
    }
}

bool Messenger::hasHandler(const QString& channel) const {
    return _handlers.count(channel) != 0;
}

void Messenger::send(const QString& channel, const QByteArray& message, Reply reply) {
    auto it = _handlers.find(channel);
    if (it == _handlers.end()) {
        if (reply) reply(QByteArray());
        return;
    }
    // Copy: the handler may rebind its own channel while it runs.
    Handler handler = it->second;
    handler(message, reply ? std::move(reply) : Reply([](const QByteArray&) {}));
}

}  // namespace engine
