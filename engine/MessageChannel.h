#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "Codec/CodecValue.h"

namespace engine {

class Messenger;

// One named channel on a messenger, speaking the standard message codec.
class MessageChannel {
public:
    // What a handler receives: the decoded value, or none with the reason when the
    // bytes were not a valid message.
    struct Incoming {
        std::optional<CodecValue> value;
        std::string error;
    };
    using Respond = std::function<void(const CodecValue& reply)>;
    using Handler = std::function<void(const Incoming& message, const Respond& respond)>;
    // Answers with a message already encoded (a valid, non-empty message).
    using RespondEncoded = std::function<void(QByteArray reply)>;
    using EncodedHandler = std::function<void(const Incoming& message, const RespondEncoded& respond)>;
    // The decoded reply, or none when nobody answered or the reply was not a valid message;
    // the handler's to keep.
    using ReplyHandler = std::function<void(std::optional<CodecValue> reply)>;

    MessageChannel(Messenger* messenger, QString name);

    const QString& name() const { return _name; }

    // Sends from the event loop (Messenger::post); the reply handler runs later.
    void send(const CodecValue& message, ReplyHandler onReply = {}) const;
    // The same, the reply left as its encoded bytes (empty when nobody answered),
    // for a receiver that reads a large reply in place.
    void sendForBytes(const CodecValue& message, std::function<void(QByteArray reply)> onReply) const;

    // Installs the handler; an empty one removes the channel's handler.
    void setHandler(Handler handler) const;
    // The same for a handler that builds its reply bytes itself (say, a large
    // reply prepared on another thread and handed over without a copy).
    void setEncodedHandler(EncodedHandler handler) const;

    // The message of a value, as the channel sends it.
    static QByteArray encode(const CodecValue& value);

private:
    Messenger* _messenger;
    QString _name;
};

}  // namespace engine
