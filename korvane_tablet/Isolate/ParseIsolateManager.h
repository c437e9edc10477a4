#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <variant>

#include <QCoroTask>

#include "Isolate/IsolateCompletion.h"
#include "Isolate/ParseIsolatePacket.h"

class QThread;

namespace app {

class ParseIsolate;

// The interface side of one parse worker: sends it lines and hands the headers
// and records it sends back to the one listener of its result stream. Once that
// stream is closed every later packet is dropped; the worker is stopped at its
// `fin`, or with the manager.
class ParseIsolateManager : public QObject {
    Q_OBJECT
public:
    using Result = ParseIsolatePacket::Result;
    static constexpr std::chrono::milliseconds kStartBound{5000};

    static QCoro::Task<std::unique_ptr<ParseIsolateManager>> make();
    ~ParseIsolateManager() override;

    // Sends one line (or the end marker "\n\n").
    void invoke(const QString& line);
    // Sends a batch of lines; the worker shares it.
    void invoke(LineBatchPtr lines);
    // Closes the result stream with an error: the listener's onError runs once.
    void error();
    // The result stream, one result at a time, each the listener's to keep; the
    // subscription ends at the first error.
    void attach(std::function<void(Result&&)> onData, std::function<void()> onDone,
                std::function<void()> onError);
    // Runs after each batch of lines is parsed, while the result stream is open.
    void onBatchParsed(std::function<void()> onParsed);
    // Closes the result stream when it is still open, without telling the listener.
    void detach();

    bool isRunning() const { return _thread != nullptr; }
    // The worker said the file ended inside a record, which it left out (known by
    // the time the listener's onDone runs).
    bool endWasCut() const { return _endWasCut; }

signals:
    void toBackground(app::ParseIsolatePacket packet);

private:
    ParseIsolateManager();
    void handlePacket(const ParseIsolatePacket& packet);
    void stopWorker();
    void fail();

    QThread* _thread = nullptr;
    ParseIsolate* _worker = nullptr;
    std::shared_ptr<IsolateCompletion> _start;
    bool _acknowledged = false;
    bool _streamOpen = true;
    bool _endWasCut = false;
    std::function<void(Result&&)> _onData;
    std::function<void()> _onDone;
    std::function<void()> _onError;
    std::function<void()> _onParsed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
