#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include <QCoroTask>

namespace engine {
class Messenger;
}

namespace app {

class WriteIsolateManager;

// Holds the write worker of the scan-log file being written, or none.
//
// Each file gets its own worker. When a new one is made, the one held before is
// kept until the new one has started (so writes never find no worker) and is then
// ended once every write it took has been answered: a split loses no write and
// leaves no worker behind.
class WriteIsolateWrapper {
public:
    explicit WriteIsolateWrapper(engine::Messenger* token);
    ~WriteIsolateWrapper();
    WriteIsolateWrapper(const WriteIsolateWrapper&) = delete;
    WriteIsolateWrapper& operator=(const WriteIsolateWrapper&) = delete;

    // Starts a write worker and writes `text` (the file's header) as its first
    // write. True only when the worker started and the text was written; when the
    // header could not be written, or the writes were taken back (dropWrites) while the
    // worker started, the new worker is ended again and the one held before stays.
    QCoro::Task<bool> make(QString path, QString text);

    // One write through the worker held; false without one.
    QCoro::Task<bool> write(QString path, QString text);

    // Ends the worker held, if any, after its writes are answered, and forgets it.
    QCoro::Task<> close();
    // The same, without waiting for the end: the worker ends on its own.
    void closeLater();

    // Asks the host to take back the writes not yet written to `paths` and to every file
    // a worker still running was made for (the one held, those being ended and one being
    // started), through each of those workers, so a write sent through any of them is
    // reached: for each file, how many writes were taken back (-1: unknown). Those are
    // always its latest writes.
    QCoro::Task<std::vector<std::pair<QString, qint64>>> dropWrites(std::vector<QString> paths);

    bool hasManager() const { return _state->current != nullptr; }
    // Workers still running: the current one and those being ended.
    int runningWorkers() const;

private:
    struct State {
        std::unique_ptr<WriteIsolateManager> current;
        std::vector<std::unique_ptr<WriteIsolateManager>> retiring;
        // Started and writing their file's first text: not held yet.
        std::vector<WriteIsolateManager*> starting;
        // The file each worker writes.
        std::vector<std::pair<const WriteIsolateManager*, QString>> paths;
        // How many times the writes were taken back: a worker started meanwhile writes nothing.
        int takeBacks = 0;
    };
    static QCoro::Task<> retire(std::shared_ptr<State> state, std::unique_ptr<WriteIsolateManager> manager);

    engine::Messenger* _token;
    std::shared_ptr<State> _state;
};

}  // namespace app
