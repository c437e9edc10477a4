/*
 * Posts encoded requests to a messenger's channels and turns the event loop until the reply
 * callback has run; call only encodes its request and leaves the wait and the decoding to callRaw.
 */
#include "support/ChannelProbe.h"

#include <QElapsedTimer>

#include "ChannelName.h"
#include "Codec/StandardCodec.h"
#include "Messenger.h"

namespace probe {

std::optional<engine::CodecValue> callRaw(engine::Messenger& messenger, const QString& interfaceName,
                                          const QString& operation, const QByteArray& bytes) {
    QByteArray reply;
    bool answered = false;
    messenger.post(engine::ChannelName::of(interfaceName, operation), bytes, [&](const QByteArray& r) {
        reply = r;
        answered = true;
    });
    // An empty reply counts as no answer, so it never reaches the decoder.
    if (!spinUntil([&] { return answered; }) || reply.isEmpty()) return std::nullopt;
    return engine::StandardCodec::decode(
        {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
}

std::optional<engine::CodecValue> call(engine::Messenger& messenger, const QString& interfaceName,
                                       const QString& operation, const engine::CodecValue& request) {
    const auto bytes = engine::StandardCodec::encode(request);
    return callRaw(messenger, interfaceName, operation,
                   QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

engine::CodecValue errorReply(const std::string& description) {
    return engine::CodecValue::List{description, "Error", engine::CodecValue()};
}

// The wait is at least `milliseconds` long. The sleep in each turn keeps the loop from using a
// whole core while events are still handled about once a millisecond.
void spinFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
}

}  // namespace probe
