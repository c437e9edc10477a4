/*
 * Translates between CodecValue and the byte messages that Messenger carries. Outgoing values are
 * encoded before they are posted, and incoming bytes are decoded before the handler sees them. The
 * channel holds only a name and a plain messenger pointer, so the messenger must outlive its use.
 * Handlers are stored in the messenger under that name, and stay installed when the channel object
 * goes.
 */
#include "MessageChannel.h"

#include <memory>

#include "Codec/StandardCodec.h"
#include "Messenger.h"

namespace engine {

namespace {

// Borrows the bytes without copying, so the array must stay alive and unchanged while the span is
// read.
std::span<const std::uint8_t> view(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

QByteArray MessageChannel::encode(const CodecValue& value) {
    // Written in place: a large message is not copied once more.
    QByteArray bytes(static_cast<qsizetype>(StandardCodec::encodedSize(value)), Qt::Uninitialized);
    StandardCodec::encodeInto(value, {reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())});
    return bytes;
}

MessageChannel::MessageChannel(Messenger* messenger, QString name) : _messenger(messenger), _name(std::move(name)) {}

void MessageChannel::send(const CodecValue& message, ReplyHandler onReply) const {
    Messenger::Reply reply;
    // Without a handler `reply` stays empty, and the messenger then queues no reply.
    if (onReply) {
        reply = [onReply = std::move(onReply)](const QByteArray& bytes) {
            // Empty can only mean no answer, since even null encodes to one byte.
            if (bytes.isEmpty()) {
                onReply(std::nullopt);
            } else {
                onReply(StandardCodec::decode(view(bytes)));
            }
        };
    }
    _messenger->post(_name, encode(message), std::move(reply));
}

void MessageChannel::sendForBytes(const CodecValue& message, std::function<void(QByteArray reply)> onReply) const {
    _messenger->post(_name, encode(message), [onReply = std::move(onReply)](const QByteArray& bytes) {
        if (onReply) onReply(bytes);
    });
}

void MessageChannel::setHandler(Handler handler) const {
    if (!handler) {
        setEncodedHandler({});
        return;
    }
    // `respond` is captured by copy, so the handler may keep it and answer after it has returned.
    setEncodedHandler([handler = std::move(handler)](const Incoming& incoming, const RespondEncoded& respond) {
        handler(incoming, [respond](const CodecValue& value) { respond(encode(value)); });
    });
}

void MessageChannel::setEncodedHandler(EncodedHandler handler) const {
    if (!handler) {
        _messenger->setMessageHandler(_name, {});
        return;
    }
    // A message that fails to decode still reaches the handler, with no value and the reason in
    // `error`, so the handler must check before reading.
    _messenger->setMessageHandler(_name, [handler = std::move(handler)](const QByteArray& bytes,
                                                                        Messenger::Reply reply) {
        Incoming incoming;
        incoming.value = StandardCodec::decode(view(bytes), &incoming.error);
        // One answer only, even if the handler responds twice.
        auto pending = std::make_shared<Messenger::Reply>(std::move(reply));
        handler(incoming, [pending](QByteArray message) {
            if (!*pending) return;
            // The callback is taken out before it is called, so an answer given again from within
            // it finds nothing pending. All copies of the respond function share this one slot.
            auto once = std::move(*pending);
            *pending = nullptr;
            once(message);
        });
    });
}

}  // namespace engine
