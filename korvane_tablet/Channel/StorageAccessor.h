#pragma once

#include <QCoroTask>
#include <QString>

namespace engine {
class Messenger;
}

namespace app {

// Client of the host's free-space service.
class StorageAccessor {
public:
    explicit StorageAccessor(engine::Messenger* messenger) : _messenger(messenger) {}

    // Free space of the path's volume in MiB, -1 when unknown.
    QCoro::Task<qint64> getFreeSpaceMB(QString filePath) const;

private:
    engine::Messenger* _messenger;
};

}  // namespace app
