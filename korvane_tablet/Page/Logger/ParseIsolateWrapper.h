#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <variant>

#include <QCoroTask>

#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecord.h"
#include "Isolate/LineBatch.h"
#include "Page/Logger/WorkerAhead.h"

namespace app {

class ParseIsolateManager;

// Holds the parse worker of the scan log being loaded, or none.
class ParseIsolateWrapper {
public:
    using Result = std::variant<qor::Header, qor::LogRecord>;  // as the worker's packets hold

    ParseIsolateWrapper();
    ~ParseIsolateWrapper();
    ParseIsolateWrapper(const ParseIsolateWrapper&) = delete;
    ParseIsolateWrapper& operator=(const ParseIsolateWrapper&) = delete;

    // Starts a parse worker; false when it did not start (or the wrapper went meanwhile).
    // A worker prepared ahead is taken (waited for while it starts).
    QCoro::Task<bool> make();
    // Starts the worker of the next make() ahead of it, while the load does not know its
    // file yet: the thread and its helpers start meanwhile. Nothing when one is prepared
    // or starting.
    void prepare();
    // One line read, or "\n\n" after the last.
    void parse(const QString& line);
    // In place of "\n\n" when the file ended without a line end: the last line was
    // cut off, so it is left out, and with it the record it belongs to.
    void endInsideLine();
    // After the listener's onDone: the file ended inside a record, which was left
    // out (the records before it are whole).
    bool endWasCut() const;
    // Lines read, shared with the worker.
    void parse(LineBatchPtr lines);
    // Reading failed or stopped short: the listener's onError runs once.
    void error();
    // False without a worker.
    // Each result is the listener's to keep.
    bool listen(std::function<void(Result&&)> onData, std::function<void()> onDone,
                std::function<void()> onError);
    // Runs after each batch of lines is parsed (see parse), until detach.
    void onBatchParsed(std::function<void()> onParsed);
    void detach();

    bool hasManager() const { return _manager != nullptr; }
    // A worker prepared ahead has started and waits for the next make().
    bool hasPrepared() const { return _ahead.ready(); }

private:
    std::unique_ptr<ParseIsolateManager> _manager;
    // False once the wrapper is gone: a worker that starts later is not kept.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Declared last, so that it goes first: a worker still starting is not kept.
    WorkerAhead<ParseIsolateManager> _ahead;
};

}  // namespace app
