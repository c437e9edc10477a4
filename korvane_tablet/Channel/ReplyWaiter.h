#pragma once

#include <QObject>

#include <optional>

#include "Codec/CodecValue.h"

namespace app {

// Carries one channel reply to the coroutine that waits for it.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    void deliver(std::optional<engine::CodecValue> reply) {
        _reply = std::move(reply);
        _done = true;
        emit replied();
    }
    bool done() const { return _done; }
    const std::optional<engine::CodecValue>& reply() const { return _reply; }
    // The reply, moved out: a large one is not copied.
    std::optional<engine::CodecValue> takeReply() { return std::move(_reply); }

signals:
    void replied();

private:
    bool _done = false;
    std::optional<engine::CodecValue> _reply;
};

}  // namespace app
