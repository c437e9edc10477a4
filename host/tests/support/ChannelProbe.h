#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <optional>
#include <string>
#include <vector>

#include "Codec/CodecValue.h"

namespace engine {
class Messenger;
}

// Test helpers that talk to the host's channels the way `app` does.
namespace probe {

// Sends raw bytes on interface.operation and decodes the reply; none when nobody
// answered or the reply is not a valid message.
std::optional<engine::CodecValue> callRaw(engine::Messenger& messenger, const QString& interfaceName,
                                          const QString& operation, const QByteArray& bytes);
std::optional<engine::CodecValue> call(engine::Messenger& messenger, const QString& interfaceName,
                                       const QString& operation, const engine::CodecValue& request);

// [description, "Error", null].
engine::CodecValue errorReply(const std::string& description);

// Runs the event loop until `done` or about five seconds passed.
template <class Predicate>
bool spinUntil(Predicate done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!done()) QThread::msleep(1);
    }
    return done();
}

// Runs the event loop for a while.
void spinFor(int milliseconds);

}  // namespace probe
