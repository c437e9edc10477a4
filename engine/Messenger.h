#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace engine {

// Named binary message channels between the host and `app`. A handler receives
// the encoded message and answers through the reply callback, once. An empty
// reply means that nobody answered.
//
// The messenger belongs to the thread that created it (the main window thread):
// handlers are bound there and always run there.
class Messenger {
public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    Messenger();
    ~Messenger();
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    // An empty handler unbinds the channel.
    void setMessageHandler(const QString& channel, Handler handler);
    bool hasHandler(const QString& channel) const;
    // The names of the channels that have a handler, sorted.
    std::vector<QString> boundChannels() const;

    // Delivers a message to the channel's handler at once, on the calling thread,
    // which must be the messenger's thread. Without a handler the reply is an empty
    // byte array.
    void send(const QString& channel, const QByteArray& message, Reply reply = {});

    // Delivers a message from the event loop of the messenger's thread, as a
    // message between the two sides does: the sender's call returns first, and the
    // reply runs later on the event loop of the thread that posted (which needs a
    // running event loop). Messages and replies keep their order.
    void post(const QString& channel, const QByteArray& message, Reply reply = {});

private:
    std::map<QString, Handler> _handlers;
    std::unique_ptr<QObject> _context;  // lives in the messenger's thread
};

}  // namespace engine
