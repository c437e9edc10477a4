#pragma once

#include <QString>

#include <functional>
#include <memory>

#include <QCoroTask>

#include "Isolate/LineBatch.h"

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
    // meanwhile).
    QCoro::Task<bool> make(QString path);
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

private:
    engine::Messenger* _token;
    std::unique_ptr<ReadIsolateManager> _manager;
    // False once the wrapper is gone: a worker that starts later is not kept.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
