#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include <QCoroTask>

#include "Isolate/IsolateCompletion.h"
#include "Isolate/IsolatePacket.h"
#include "Isolate/LineBatch.h"

class QThread;

namespace engine {
class Messenger;
}

namespace app {

class ReadIsolate;

// The interface side of one read worker: starts it for a file, asks it to read
// and hands the batches of lines it sends to the one listener of its line stream. The worker
// is let go at the end of the file, at a read error and when a cancel is echoed.
class ReadIsolateManager : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStartBound{5000};
    static constexpr std::chrono::milliseconds kCloseBound{5000};

    // Starts a read worker for `path` (one started ahead of its file is given it with
    // setPath); none when it did not answer in time.
    static QCoro::Task<std::unique_ptr<ReadIsolateManager>> make(engine::Messenger* token, QString path);
    ~ReadIsolateManager() override;

    // The file that invoke() asks the worker to read, in place of the one it was made for.
    void setPath(QString path) { _path = std::move(path); }
    // Asks the worker to read.
    void invoke();
    // Tells the worker that a batch of lines it sent is used up.
    void taken();
    // The line stream: onData per batch of lines, onDone at its end, onError at a
    // read error.
    void attach(std::function<void(const LineBatchPtr&)> onData, std::function<void()> onDone,
                std::function<void()> onError);
    // Closes the line stream when it is still open; its listener hears nothing more.
    void detach();
    // Cancel handshake, then the worker is stopped; at once when no worker is held.
    QCoro::Task<> close();

    bool isRunning() const { return _thread != nullptr; }

signals:
    void toBackground(app::IsolatePacket packet);

private:
    ReadIsolateManager(engine::Messenger* token, QString path);
    void handlePacket(const IsolatePacket& packet);
    void release(bool closeStream);

    QThread* _thread = nullptr;
    ReadIsolate* _worker = nullptr;
    QString _path;
    std::shared_ptr<IsolateCompletion> _start;
    std::shared_ptr<IsolateCompletion> _close;
    bool _toBackground = false;
    bool _streamOpen = true;
    std::function<void(const LineBatchPtr&)> _onData;
    std::function<void()> _onDone;
    std::function<void()> _onError;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
