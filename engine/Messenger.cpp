#include "Messenger.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace engine {

namespace {

// Owns a QObject of the posting thread that receives the reply; it goes when the
// last copy of the reply callback goes, whether or not the reply was given.
//
// The last copy may go while Qt holds the event list of the receiver's thread: a
// reply still queued when the application ends is deleted under that lock, and
// posting anything to the same thread then (deleteLater) would wait for it for ever.
// On its own thread the receiver is therefore deleted at once (its only event is the
// one going); only from another thread is its deletion posted. A thread that has ended
// takes no more events: a deletion posted to it would never run, and nothing there can
// touch the receiver any longer, so it is deleted at once as well.
struct ReplyTarget {
    ReplyTarget() : receiver(new QObject) {}
    ReplyTarget(const ReplyTarget&) = delete;
    ReplyTarget& operator=(const ReplyTarget&) = delete;
    ~ReplyTarget() {
        QThread* owner = receiver->thread();
        if (!owner || owner == QThread::currentThread() || owner->isFinished()) {
            delete receiver;
        } else {
            receiver->deleteLater();
        }
    }
    QObject* receiver;
};

}  // namespace

Messenger::Messenger() : _context(std::make_unique<QObject>()) {}

Messenger::~Messenger() = default;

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

std::vector<QString> Messenger::boundChannels() const {
    std::vector<QString> names;
    for (const auto& entry : _handlers) names.push_back(entry.first);
    return names;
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

void Messenger::post(const QString& channel, const QByteArray& message, Reply reply) {
    Reply deferred;
    if (reply) {
        auto target = std::make_shared<ReplyTarget>();
        deferred = [target, reply = std::move(reply)](const QByteArray& bytes) {
            QMetaObject::invokeMethod(
                target->receiver, [target, reply, bytes] { reply(bytes); }, Qt::QueuedConnection);
        };
    }
    QMetaObject::invokeMethod(
        _context.get(),
        [this, channel, message, deferred = std::move(deferred)]() mutable {
            send(channel, message, std::move(deferred));
        },
        Qt::QueuedConnection);
}

}  // namespace engine
