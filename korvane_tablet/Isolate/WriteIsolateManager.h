#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>

#include <QCoroTask>

#include "Isolate/IsolateCompletion.h"
#include "Isolate/IsolatePacket.h"

class QThread;

namespace engine {
class Messenger;
}

namespace app {

class WriteIsolate;

// The interface side of one write worker: starts it on a thread of its own, sends
// its write requests and turns the answers into completions of the awaited writes.
// Lives on the interface thread.
//
// Writes may overlap: each one waits in line and completes with the answer to it
// (answers come back in the order the writes were sent).
class WriteIsolateManager : public QObject {
    Q_OBJECT
public:
    // How long make() waits for the worker's `ack`.
    static constexpr std::chrono::milliseconds kStartBound{5000};

    // Starts a worker whose host calls go through `token`; none when the worker
    // did not answer in time.
    static QCoro::Task<std::unique_ptr<WriteIsolateManager>> make(engine::Messenger* token);

    // Stops the worker at once when it still runs; waits for its thread to end.
    ~WriteIsolateManager() override;

    // One write through the worker: true when the host wrote the text. False when
    // the host refused or failed, or the worker is gone.
    QCoro::Task<bool> invoke(QString path, QString text);

    // Asks the host to take back this worker's writes to `path` that are not written
    // yet (they are answered false in their turn, the file left as it was before them);
    // how many it took back, -1 when that is unknown. The request goes after the writes.
    QCoro::Task<qint64> dropWrites(QString path);

    // End handshake: asks the worker to finish once its writes are answered, waits
    // for its `fin`, then stops it. Returns at once when no worker runs. There is no
    // time bound: each write is answered when the disk has taken it, refused it or had
    // it taken back (dropWrites), so a slow disk makes the end late, never a failure.
    // A program that leaves ends the worker through the destructor.
    QCoro::Task<> close();

    bool isRunning() const { return _thread != nullptr; }

signals:
    void toBackground(app::IsolatePacket packet);

private:
    explicit WriteIsolateManager(engine::Messenger* token);

    void handlePacket(const IsolatePacket& packet);
    void stopWorker(bool waitForThread);
    void failPending();

    QThread* _thread = nullptr;
    WriteIsolate* _worker = nullptr;
    std::shared_ptr<IsolateCompletion> _start;
    std::shared_ptr<IsolateCompletion> _close;
    std::deque<std::shared_ptr<IsolateCompletion>> _pendingWrites;
    struct PendingDrop {
        std::shared_ptr<IsolateCompletion> answered = std::make_shared<IsolateCompletion>();
        std::shared_ptr<qint64> dropped = std::make_shared<qint64>(-1);
    };
    std::deque<PendingDrop> _pendingDrops;
    bool _toBackground = false;  // set once, by the worker's ack
    bool _finSent = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
