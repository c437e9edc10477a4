#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "Channel/FileAccessor.h"
#include "Isolate/IsolatePacket.h"

namespace engine {
class Messenger;
}

namespace app {

// The write worker: lives on its own thread and appends texts to scan-log files
// through a FileAccessor client of its own. It shares nothing with the interface
// side; packets come in through handlePacket and go out through toMain.
//
// Each write is handed to the host as soon as it arrives, without waiting for the
// answers to the writes before it: the host's file service keeps them in order, so
// the writes waiting for a slow disk wait there, once, as the bytes to be written,
// and not here. Each write is answered with `res` (the host's bool) or `error` (the
// host call failed), in the order the writes arrived. `fin` is answered only once
// every write that arrived before it has been answered, so the worker can be
// stopped without losing a write.
class WriteIsolate : public QObject {
    Q_OBJECT
public:
    // `token` opens the named channels to the host for this worker.
    explicit WriteIsolate(engine::Messenger* token);

public slots:
    // Sends `ack`; called on the worker's thread once it runs.
    void setUp();
    void handlePacket(app::IsolatePacket packet);

signals:
    void toMain(app::IsolatePacket packet);

private:
    // The answer to one write, once the host gave it: none for `error`.
    struct Answer {
        bool given = false;
        std::optional<bool> written;
    };

    QCoro::Task<> send(QString path, QString text, std::shared_ptr<Answer> answer);
    // Asks the host to take back the writes to `path` not yet written and answers
    // `cancel` with how many it took back, at once (the writes taken back are answered
    // false in their turn). It goes the way the writes went, after them.
    QCoro::Task<> drop(QString path);
    // Sends the answers given so far that have no unanswered write before them.
    void answerInOrder();
    void finish();

    FileAccessor _files;
    std::deque<std::shared_ptr<Answer>> _answers;
    bool _finRequested = false;
    // Drops asked of the host and not answered yet: the worker ends only after them.
    int _dropsUnderWay = 0;
    bool _closed = false;
};

}  // namespace app
