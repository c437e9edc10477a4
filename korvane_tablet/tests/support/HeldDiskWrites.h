#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

#include "MessageChannel.h"

namespace engine {
class Messenger;
}

// A slow disk for the scan-log writes that come over the host's "write" channel: from
// hold() on, every write waits unanswered, in order, until it is released; writes are
// appended to their files when they are done. The disk takes back the waiting writes of
// a file when asked ("dropWrites"): they are answered false and never written.
class HeldDiskWrites {
public:
    explicit HeldDiskWrites(engine::Messenger& messenger) : _messenger(messenger) {}

    // From here the disk answers no write until release().
    void hold();
    // The disk catches up: the held writes are done and answered, the later ones at once.
    void release();
    // The disk does the oldest held write only.
    void releaseFirst();
    // The disk puts the first half of the oldest held write into its file and goes on
    // holding the rest: bytes land, the write is not answered.
    void landPartOfFirst();

    std::size_t held() const { return _held.size(); }
    int dropCalls() const { return _dropCalls; }

    static bool append(const QString& path, const QByteArray& text);

private:
    struct Held {
        QString path;
        QByteArray text;
        engine::MessageChannel::Respond respond;
    };
    static void answer(Held& write);

    engine::Messenger& _messenger;
    std::vector<Held> _held;
    bool _busy = false;
    int _dropCalls = 0;
};
