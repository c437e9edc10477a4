#pragma once

#include <QByteArray>
#include <QObject>

namespace app {

// Carries one channel reply, as its encoded bytes, to the coroutine that waits for it.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    void deliver(QByteArray reply) {
        _reply = std::move(reply);
        _done = true;
        emit replied();
    }
    bool done() const { return _done; }
    // Empty when nobody answered.
    const QByteArray& reply() const { return _reply; }

signals:
    void replied();

private:
    bool _done = false;
    QByteArray _reply;
};

}  // namespace app
