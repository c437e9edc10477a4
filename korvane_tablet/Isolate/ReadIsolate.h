#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <string_view>

#include <QCoroTask>

#include "Channel/FileAccessor.h"
#include "Isolate/IsolatePacket.h"
#include "Isolate/LineBatch.h"

namespace engine {
class Messenger;
}

namespace app {

// The read worker: lives on its own thread and streams the lines of one file that
// the host reads in the background. From the read request on it asks the host for
// buffered lines every millisecond, at once when the host has begun the reading, and
// again at once while lines keep coming; the lines of
// one answer go out together as one `res` (a LineBatch), the host's end marker as
// `fin`, its error marker as `error`; after either it asks no more.
//
// At most kBatchesAhead batches are out at a time: each `taken` from the interface
// side lets one more go. A consumer that falls behind so stops the asking, and the
// host's reader then pauses too, instead of the whole file piling up in memory. The
// parse is what takes the time: a few batches keep it busy, more would only be held.
class ReadIsolate : public QObject {
    Q_OBJECT
public:
    static constexpr int kFetchIntervalMs = 1;
    static constexpr int kBatchesAhead = 4;
    static constexpr std::string_view kErrorMarker = "\n";
    static constexpr std::string_view kEndMarker = "\n\n";

    ReadIsolate(engine::Messenger* token, QString path);

public slots:
    // Makes the fetch timer and sends `ack`; called on the worker's thread. Nothing is
    // asked of the host before `read`, which may carry the path: a worker started ahead
    // of its file waits for it.
    void setUp();
    void handlePacket(app::IsolatePacket packet);

signals:
    void toMain(app::IsolatePacket packet);

private:
    QCoro::Task<> fetch();
    void fetchIfAllowed();
    QCoro::Task<> startReading();
    QCoro::Task<> cancel();
    void close();

    FileAccessor _files;
    QString _path;
    QTimer* _timer = nullptr;
    bool _fetching = false;
    int _batchesAllowed = kBatchesAhead;
    bool _cancelled = false;
    bool _closed = false;
};

}  // namespace app
