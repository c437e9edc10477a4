/*
 * Stands in for the platform side of file access, answering the messenger's channels from real
 * files and from settings the test makes. Reading is a conversation: read loads a whole file into
 * one buffer, then repeated fetches drain it in batches until the end marker comes out. The hold
 * settings can stop that flow part-way, and cancelling empties the buffer. Dialog requests send
 * their outcome as a separate callback message. Handlers capture the host, so it must outlive any
 * message sent to them.
 */
#include "support/TempFolderHost.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "ChannelName.h"
#include "MessageChannel.h"

using engine::CodecValue;
using List = engine::CodecValue::List;

namespace {

// A missing argument or one of another type becomes an empty text, so handlers need not check the
// list's length.
QString argText(const List& args, std::size_t i) {
    return i < args.size() && args[i].isString() ? QString::fromStdString(args[i].asString()) : QString();
}

}  // namespace

TempFolderHost::TempFolderHost(engine::Messenger& messenger) : _messenger(messenger) {
    serve("FileAccessor", "create", [this](const List& a) {
        const QString folder = argText(a, 0);
        // Only builds the path; the file itself appears with the first write. A folder that does
        // not exist gives an empty text.
        return CodecValue(List{QFileInfo(folder).isDir() ? (folder + "/" + argText(a, 1)).toStdString() : ""});
    });
    serve("FileAccessor", "write", [this](const List& a) {
        ++writeCalls;
        const QString filePath = argText(a, 0);
        const QByteArray bytes = QByteArray::fromStdString(a.size() > 1 && a[1].isString() ? a[1].asString() : "");
        // Log files grow with each write, while any other file is replaced as a whole.
        const bool append = filePath.endsWith(".qlx");
        // A replaced file's old size is given back first. With 80 bytes used and a limit of 100,
        // replacing a 30-byte file with 40 bytes gives 90 and passes, while appending 40 gives 120
        // and is refused with the file untouched.
        const qint64 after = usedBytes() - (append ? 0 : QFileInfo(filePath).size()) + bytes.size();
        if (diskLimitBytes && after > *diskLimitBytes) return CodecValue(List{false});
        QFile file(filePath);
        const bool ok = file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate) &&
                        file.write(bytes) == bytes.size();
        return CodecValue(List{ok});
    });
    // Every write here is done when it is answered: none left to take back.
    serve("FileAccessor", "dropWrites", [](const List&) { return CodecValue(List{0LL}); });
    // Nothing is moved: the call is counted and answered as a success.
    serve("FileAccessor", "mvFile", [this](const List&) {
        ++moveCalls;
        return CodecValue(List{true});
    });
    serve("FileAccessor", "simpleRead", [](const List& a) {
        QFile file(argText(a, 0));
        List lines;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return TempFolderHost::reply(CodecValue(lines));
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.endsWith('\n')) line.chop(1);
            lines.emplace_back(line.toStdString());
        }
        return TempFolderHost::reply(CodecValue(lines));
    });
    serve("FileAccessor", "readUntil", [](const List& a) {
        QFile file(argText(a, 0));
        const QString key = argText(a, 1);
        List lines;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return TempFolderHost::reply(CodecValue(lines));
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.endsWith('\n')) line.chop(1);
            // The line holding the key ends the reading and is not returned itself.
            if (QString::fromUtf8(line).contains(key)) break;
            lines.emplace_back(line.toStdString());
        }
        return TempFolderHost::reply(CodecValue(lines));
    });
    serve("FileAccessor", "getFileSize", [](const List& a) {
        return CodecValue(List{static_cast<std::int64_t>(QFileInfo(argText(a, 0)).size())});
    });
    const auto read = [this](const List& a) {
        QFile file(argText(a, 0));
        // A new read drops what an earlier one left and starts the count for the hold afresh.
        _readBuffer.clear();
        _handedOut = 0;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Entries with a line feed inside are markers; file lines have theirs cut off and
            // cannot be mistaken for one. A file that fails to open gives an extra marker before
            // the end marker.
            _readBuffer << "\n" << "\n\n";
        } else {
            while (!file.atEnd()) {
                QByteArray line = file.readLine();
                if (line.endsWith('\n')) line.chop(1);
                _readBuffer << QString::fromUtf8(line);
            }
            // Holding back the end marker lets a test keep a reading unfinished after all its
            // lines are out.
            if (!holdEndOfReading) _readBuffer << "\n\n";
        }
        return TempFolderHost::reply(CodecValue());
    };
    serve("FileAccessor", "read", read);
    serve("FileAccessor", "readText", read);
    serve("FileAccessor", "fetch", [this](const List&) {
        List lines;
        if (readingHeld()) return TempFolderHost::reply(CodecValue(lines));
        std::size_t bytes = 0;
        qsizetype taken = 0;
        const std::size_t batch = fetchBatch();
        for (; taken < _readBuffer.size(); ++taken) {
            std::string line = _readBuffer[taken].toStdString();
            // The first line goes out whatever its size, or a line longer than the batch would
            // block the reading forever. With a batch of 10 and lines of 6, 3 and 4 bytes, the
            // first two go (9) and the third waits (13).
            if (!lines.empty() && bytes + line.size() > batch) break;
            bytes += line.size();
            lines.emplace_back(std::move(line));
        }
        _readBuffer.remove(0, taken);
        _handedOut += bytes;
        return TempFolderHost::reply(CodecValue(lines));
    });
    // The same lines as text, each with its line feed, then the markers that follow them.
    serve("FileAccessor", "fetchText", [this](const List&) {
        const auto isMarker = [](const QString& line) { return line.contains(QLatin1Char('\n')); };
        if (readingHeld()) return TempFolderHost::reply(CodecValue(List{}));
        std::string text;
        qsizetype taken = 0;
        const std::size_t batch = fetchBatch();
        for (; taken < _readBuffer.size() && !isMarker(_readBuffer[taken]); ++taken) {
            const std::string line = _readBuffer[taken].toStdString();
            if (taken > 0 && text.size() + line.size() > batch) break;
            text += line + "\n";
        }
        List reply;
        // The first element is the text whenever the buffer holds something, and it is empty if
        // only markers remain. An empty buffer gives an empty list instead.
        if (taken < _readBuffer.size() || taken > 0) reply.emplace_back(std::move(text));
        // Markers are reached only once the lines before them are all taken, so the end is never
        // reported ahead of text still waiting.
        for (; taken < _readBuffer.size() && isMarker(_readBuffer[taken]); ++taken) {
            reply.emplace_back(_readBuffer[taken].toStdString());
        }
        _readBuffer.remove(0, taken);
        // Counts the added line feeds but not the markers, unlike the plain fetch, which counts
        // markers and adds no line feeds.
        _handedOut += text.size();
        return TempFolderHost::reply(CodecValue(reply));
    });
    serve("FileAccessor", "cancelReading", [this](const List&) {
        _readBuffer.clear();
        return TempFolderHost::reply(CodecValue());
    });
    serve("StorageAccessor", "getFreeSpaceMB", [this](const List&) {
        return CodecValue(List{static_cast<std::int64_t>(freeSpaceMiB)});
    });
    serve("FileAccessor", "displayFileDialog", [this](const List& a) {
        dialogTitles.append(argText(a, 1));
        // The callback goes out before the request itself is answered. With no answer set, it
        // carries false and an empty path, as for a dialog that was cancelled.
        callback("IFileAccessorCallback", "onFinished", dialogAnswer.value_or(QString()));
        return CodecValue(List{CodecValue()});
    });
    serve("FileAccessor", "displaySaveFileDialog", [this](const List&) {
        ++saveDialogCalls;
        callback("IFileAccessorCallback", "onFinishedSelectSave", dialogAnswer.value_or(QString()));
        return CodecValue(List{CodecValue()});
    });
    serve("DirectoryAccessor", "displayDialog", [this](const List&) {
        callback("IDirectoryAccessorCallback", "onFinished", dialogAnswer.value_or(QString()));
        return CodecValue(List{CodecValue()});
    });
}

void TempFolderHost::serve(const char* iface, const char* op, std::function<CodecValue(const List&)> f) {
    engine::MessageChannel(&_messenger, engine::ChannelName::of(iface, op))
        .setHandler([f](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
            // A message without a list is served as one with no arguments.
            const List* args = in.value ? in.value->ifList() : nullptr;
            respond(f(args ? *args : List{}));
        });
}

void TempFolderHost::callback(const char* iface, const char* op, const QString& path) {
    engine::MessageChannel(&_messenger, engine::ChannelName::of(iface, op))
        .send(CodecValue(List{!path.isEmpty(), path.toStdString()}));
}

// Wraps the result as the single element of the answer, so a result that is itself a list stays
// nested.
CodecValue TempFolderHost::reply(CodecValue result) {
    List list;
    list.push_back(std::move(result));
    return CodecValue(std::move(list));
}

// A missing file and an empty one look the same here.
QByteArray TempFolderHost::contents(const QString& filePath) const {
    QFile file(filePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TempFolderHost::files() const {
    QStringList names = QDir(_dir.path()).entryList(QDir::Files);
    names.sort();
    return names;
}

// Measured afresh on each call, so files a test puts there itself count too; subfolders do not.
qint64 TempFolderHost::usedBytes() const {
    qint64 total = 0;
    QDirIterator it(_dir.path(), QDir::Files);
    while (it.hasNext()) total += QFileInfo(it.next()).size();
    return total;
}

std::size_t TempFolderHost::fetchBatch() const {
    if (!holdReadingAfterBytes) return fetchBatchBytes;
    // The comparison keeps the unsigned subtraction from wrapping when a long line overshot the
    // hold. With a hold at 100, 70 handed out and a batch of 50, the next batch is 30.
    const std::size_t left = *holdReadingAfterBytes > _handedOut ? *holdReadingAfterBytes - _handedOut : 0;
    return std::min(fetchBatchBytes, left);
}

bool TempFolderHost::readingHeld() const {
    // Without a hold this is false; a hold of 0 stops the reading before its first line.
    return holdReadingAfterBytes && _handedOut >= *holdReadingAfterBytes;
}
