#pragma once

#include <QString>

#include <functional>
#include <memory>

#include <QCoroTask>

#include "Isolate/LineBatch.h"
#include "Page/Logger/WorkerAhead.h"

namespace engine {
class Messenger;
}

namespace app {

class ReadIsolateManager;

// Holds the read worker of the scan log being loaded, or none.
class ReadIsolateWrapper {
public:
    explicit ReadIsolateWrapper(engine::Messenger* token);
    ~ReadIsolateWrapper();
    ReadIsolateWrapper(const ReadIsolateWrapper&) = delete;
    ReadIsolateWrapper& operator=(const ReadIsolateWrapper&) = delete;

    // Starts a read worker for the file; false when it did not start (or the wrapper went
    // meanwhile). A worker prepared ahead is taken (waited for while it starts).
    QCoro::Task<bool> make(QString path);
    // Starts the worker of the next make() ahead of it, while the file is not known yet:
    // its thread starts meanwhile, and it reads nothing before make() gives it the file.
    // Nothing when one is prepared or starting.
    void prepare();
    // Batches of lines then arrive on the stream.
    void asyncRead();
    // A batch of lines is used up: only a few are sent ahead of this.
    void taken();
    void listen(std::function<void(const LineBatchPtr&)> onData, std::function<void()> onDone,
                std::function<void()> onError);
    void detach();
    // Cancel handshake with the worker, then forgets it.
    QCoro::Task<> close();

    bool hasManager() const { return _manager != nullptr; }
    // A worker prepared ahead has started and waits for the next make().
    bool hasPrepared() const { return _ahead.ready(); }

private:
    engine::Messenger* _token;
    std::unique_ptr<ReadIsolateManager> _manager;
    // False once the wrapper is gone: a worker that starts later is not kept.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Declared last, so that it goes first: a worker still starting is not kept.
    WorkerAhead<ReadIsolateManager> _ahead;
};

}  // namespace app
