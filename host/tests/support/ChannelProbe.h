#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QDeadlineTimer>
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

// Runs the event loop until `done` or a minute passed (a budget for a busy machine: the wait
// ends as soon as `done` holds).
template <class Predicate>
bool spinUntil(Predicate done) {
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!done()) QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for a while.
void spinFor(int milliseconds);

}  // namespace probe
