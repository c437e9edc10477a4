#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <utility>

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
// Writes are done one after the other in the order they arrived, and each is
// answered with `res` (the host's bool) or `error` (the host call failed). `fin`
// is answered only once every write that arrived before it has been answered, so
// the worker can be stopped without losing a write.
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
    QCoro::Task<> drain();
    void finish();

    FileAccessor _files;
    std::deque<std::pair<QString, QString>> _queue;
    bool _draining = false;
    bool _finRequested = false;
    bool _closed = false;
};

}  // namespace app
