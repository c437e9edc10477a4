#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <optional>

#include "Codec/CodecValue.h"

namespace engine {
class Messenger;
}

// A stand-in for the host's file, folder and free-space services that works on
// real files in a temporary folder, served on the named channels like the host.
// Scan logs (".qlx") are appended, other files replaced. A disk limit makes writes
// fail the way a full disk does; the free-space answer can be set.
class TempFolderHost {
public:
    explicit TempFolderHost(engine::Messenger& messenger);

    QString path(const QString& name) const { return _dir.filePath(name); }
    QString folder() const { return _dir.path(); }

    // Free space answered for every path, in MiB (-1: unknown).
    qint64 freeSpaceMiB = 1 << 20;
    // Total bytes the folder may hold; a write that would pass it fails and writes nothing.
    std::optional<qint64> diskLimitBytes;
    // The path the open, save and folder dialogs answer; none: cancelled.
    std::optional<QString> dialogAnswer;

    // The background reading hands out the lines but not the end marker.
    bool holdEndOfReading = false;
    // The background reading hands out no more lines once this many bytes were handed
    // out, as a slow disk would: no fetch goes past it (a single line that does is the
    // last one), so a file smaller than one fetch is held too.
    std::optional<std::size_t> holdReadingAfterBytes;
    // Each fetch hands out the waiting lines up to about this many bytes (a longer
    // line alone), as the host does.
    std::size_t fetchBatchBytes = 256 * 1024;

    int writeCalls = 0;
    int moveCalls = 0;
    // The titles of the open dialogs shown; how many save dialogs were shown.
    QStringList dialogTitles;
    int saveDialogCalls = 0;

    // The bytes of a file, "" when it does not exist.
    QByteArray contents(const QString& filePath) const;
    // The files of the folder, sorted.
    QStringList files() const;

    // [result]: the reply of a call that succeeded.
    static engine::CodecValue reply(engine::CodecValue result);

private:
    void serve(const char* iface, const char* op, std::function<engine::CodecValue(const engine::CodecValue::List&)> f);
    void callback(const char* iface, const char* op, const QString& path);
    qint64 usedBytes() const;
    bool readingHeld() const;
    // The most a fetch hands out now.
    std::size_t fetchBatch() const;

    engine::Messenger& _messenger;
    QTemporaryDir _dir;
    QStringList _readBuffer;
    std::size_t _handedOut = 0;
};
