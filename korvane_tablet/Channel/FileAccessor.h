#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include "Channel/TextLines.h"

namespace engine {
class Messenger;
}

namespace app {

// Client of the host's file service. Stateless: any number may exist. Every call
// throws engine::ChannelError when the host answers with an error or not at all.
class FileAccessor {
public:
    explicit FileAccessor(engine::Messenger* messenger) : _messenger(messenger) {}

    // The full path of a file in the folder, or "" when the folder cannot be used.
    QCoro::Task<QString> create(QString directoryName, QString fileName) const;
    QCoro::Task<bool> mvFile() const;
    // Appends for a path ending in ".qlx", replaces the file otherwise.
    QCoro::Task<bool> write(QString path, QString contents) const;
    // Takes back the writes to a scan log not yet written (each answered false); how many.
    QCoro::Task<qint64> dropWrites(QString path) const;
    // The answer arrives through IFileAccessorCallback.onFinished.
    QCoro::Task<void> displayFileDialog(QString extension, QString title) const;
    // The answer arrives through IFileAccessorCallback.onFinishedSelectSave.
    QCoro::Task<void> displaySaveFileDialog() const;
    QCoro::Task<QStringList> simpleRead(QString path) const;
    QCoro::Task<QStringList> readUntil(QString path, QString key) const;
    QCoro::Task<void> read(QString path) const;
    QCoro::Task<void> cancelReading() const;
    // Lines read in the background since the last fetch; "\n\n" ends a reading,
    // "\n" before it tells that the reading failed.
    QCoro::Task<QStringList> fetch() const;
    // The same lines as the UTF-8 bytes the host sent, read in place: no conversion,
    // no copy of the text.
    QCoro::Task<TextLines> fetchLines() const;
    // A reading of the file in blocks of whole lines, and its lines, taken a block
    // at a time as fetchLines takes them: the host hands the file's bytes over as they
    // are, and the lines are cut here.
    QCoro::Task<void> readText(QString path) const;
    QCoro::Task<TextLines> fetchText() const;
    // The block of fetchText as the host answered it, the text not yet cut: its lines
    // are [text, marker, ...] (HostChannelCall::textLinesOf cuts it).
    QCoro::Task<TextLines> fetchTextBlock() const;
    QCoro::Task<qint64> getFileSize(QString path) const;

private:
    engine::Messenger* _messenger;
};

}  // namespace app
