#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

namespace engine {

// Named binary message channels between the host and `app`. A handler receives
// the encoded message and answers through the reply callback, exactly once.
class Messenger {
public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    // An empty handler unbinds the channel.
    void setMessageHandler(const QString& channel, Handler handler);
    bool hasHandler(const QString& channel) const;

    // Delivers a message to the channel's handler. Without a handler the reply
    // is an empty byte array (nobody answered).
    void send(const QString& channel, const QByteArray& message, Reply reply = {});

private:
    std::map<QString, Handler> _handlers;
};

}  // namespace engine
